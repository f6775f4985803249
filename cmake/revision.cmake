# Run as a script at every build: writes OUTPUT, a header with the program's VERSION and the
# source tree's commit (or "unknown" outside a git work tree). The file is rewritten only
# when its text changes, so an unchanged commit rebuilds nothing.
execute_process(
  COMMAND git -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
  OUTPUT_VARIABLE revision
  OUTPUT_STRIP_TRAILING_WHITESPACE
  ERROR_QUIET
  RESULT_VARIABLE failed)
if(failed OR revision STREQUAL "")
  set(revision unknown)
endif()
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT [[#pragma once
// Written by cmake/revision.cmake.
#define DEFCODES_VERSION "@VERSION@"
#define DEFCODES_REVISION "@revision@"
]] @ONLY)
