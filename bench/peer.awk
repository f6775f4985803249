# The conversion of defconv written in awk, the peer it is measured against:
#   LC_ALL=C mawk -v bindings=FILE -f bench/peer.awk REGISTRY >RESULT
# FILE holds NAME=ID lines in Windows-1251. The result goes to standard output; a failed
# run prints the reason on standard error and exits with 1.

BEGIN {
    RS = "\r\n|\r|\n"  # a line ends at CR, LF or CR LF, as defconv reads it
    FS = ";"
    ORS = "\r\n"
    make_upper_table()
    while ((status = (getline line < bindings)) > 0) {
        eq = index(line, "=")
        if (eq > 0) id_of[upper(substr(line, 1, eq - 1))] = substr(line, eq + 1)
    }
    if (status < 0) fail("cannot read the bindings file " bindings)
    close(bindings)
}

# Windows-1251 capitals of a-z, а-я and the other Cyrillic small letters of the code page.
function make_upper_table(    c, n, pairs, small) {
    for (c = 1; c < 256; c++) upper_of[sprintf("%c", c)] = sprintf("%c", c)
    for (c = 97; c <= 122; c++) upper_of[sprintf("%c", c)] = sprintf("%c", c - 32)
    for (c = 224; c <= 255; c++) upper_of[sprintf("%c", c)] = sprintf("%c", c - 32)
    # small:capital byte pairs, ђ:Ђ ѓ:Ѓ љ:Љ њ:Њ ќ:Ќ ћ:Ћ џ:Џ ў:Ў ј:Ј ґ:Ґ ё:Ё є:Є ї:Ї і:І ѕ:Ѕ
    n = split("144:128 131:129 154:138 156:140 157:141 158:142 159:143 162:161 188:163 " \
              "180:165 184:168 186:170 191:175 179:178 190:189", pairs, " ")
    for (c = 1; c <= n; c++) {
        split(pairs[c], small, ":")
        upper_of[sprintf("%c", small[1])] = sprintf("%c", small[2])
    }
}

function upper(s,    i, out) {
    out = ""
    for (i = 1; i <= length(s); i++) out = out upper_of[substr(s, i, 1)]
    return out
}

function fail(message) {
    print "peer.awk: " message > "/dev/stderr"
    failed = 1
    exit 1
}

NR == 1 {
    no_header = index($0, "DEF") == 0
    next
}

no_header { next }

{
    if (index($0, "\t")) gsub(/\t/, "")
    # A single ";" at the very end opens no further field.
    if (NF - (substr($0, length($0)) == ";") != 6) next
    name = $5
    # The operator's ID is looked up once per distinct field text.
    if (!(name in looked_up)) {
        looked_up[name] = 1
        key = name
        sub(/^[\001- ]+/, "", key)
        sub(/[\001- ]+$/, "", key)
        key = upper(key)
        if (key in id_of) id_for[name] = id_of[key]
    }
    if (name in id_for) {
        print $0 ";" id_for[name]
        kept++
    }
}

END {
    if (failed) exit 1
    if (NR < 4000) fail("В исходном файле слишком мало информации!")
    if (no_header) fail("Исходный файл не содержит необходимый заголовок!")
    if (!kept) fail("Нет данных для сохранения в результирующий файл!")
}
