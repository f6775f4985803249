# cmake -DSOURCE=FILE -DOUTPUT=FILE -P notepad_text.cmake
# Writes the UTF-8 text of SOURCE to OUTPUT with a byte-order mark and CR LF line ends, as
# Notepad reads it best.
file(READ ${SOURCE} text)
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 bom)
file(WRITE ${OUTPUT} "${bom}${text}")
