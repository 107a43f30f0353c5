# Install-time step: writes tintra-colorize.1 from the program's --help when no page of that
# name is installed yet. Expects tintra_man1, tintra_program and tintra_version.
file(GLOB present "${tintra_man1}/tintra-colorize.1*")
if(present)
  return()
endif()
execute_process(COMMAND "${tintra_program}" --help OUTPUT_VARIABLE help
                COMMAND_ERROR_IS_FATAL ANY)
# roff reads a backslash as an escape and a leading dot or quote as a request.
string(REPLACE "\\" "\\e" help "${help}")
string(REPLACE "\n." "\n\\&." help "\n${help}")
string(REPLACE "\n'" "\n\\&'" help "${help}")
string(SUBSTRING "${help}" 1 -1 help)
string(REGEX REPLACE "\n$" "" help "${help}")
file(MAKE_DIRECTORY "${tintra_man1}")
file(WRITE "${tintra_man1}/tintra-colorize.1"
".TH TINTRA-COLORIZE 1 2026-12-24 \"Tintra ${tintra_version}\" \"User Commands\"
.SH NAME
tintra-colorize \\- colour C, C++ and x86 assembly source as HTML or UBB markup
.SH DESCRIPTION
.nf
${help}
.fi
.SH SEE ALSO
.BR tintra (1)
")
