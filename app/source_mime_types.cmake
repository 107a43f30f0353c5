# The kinds of source the dialog opens, as MIME types: the desktop entry offers the dialog for
# them ("Open with"), and the AppStream metainfo names them. A new language adds its types here,
# and those the shared MIME database lacks to tintra-mime.xml as well.
set(TINTRA_SOURCE_MIME_TYPES
  text/x-csrc text/x-chdr text/x-c
  text/x-c++src text/x-c++hdr
  text/x-asm
  # The languages of the syntax files, by the names the shared MIME database gives them.
  text/x-python text/x-python3 text/x-java application/javascript text/javascript
  application/x-typescript text/x-csharp text/x-go text/rust text/x-kotlin text/x-swift
  application/x-php text/x-php application/x-ruby text/x-lua application/x-perl text/x-perl
  application/x-shellscript text/x-sh application/x-powershell application/sql text/x-sql
  text/x-pascal
  text/x-vb text/x-r text/x-scala text/x-haskell text/x-objcsrc text/x-matlab text/x-octave
  text/x-cmake text/x-makefile text/x-dart application/toml application/x-yaml
  text/x-ini application/json text/css
  application/x-bat application/x-awk text/x-protobuf text/x-erlang text/x-ocaml text/x-dsrc
  text/x-scheme
  text/x-vhdl text/x-tcl text/tcl text/x-adasrc text/x-vala text/x-glsl text/x-dockerfile
  text/x-fortran text/x-emacs-lisp text/x-common-lisp text/x-clojure text/x-verilog text/x-svsrc
  text/x-svhdr text/x-tex text/x-haxe text/x-fish application/xml application/xslt+xml text/x-vim
  text/x-nim text/x-nsis text/x-gettext-translation text/x-gettext-translation-template text/x-qml
  text/x-java-properties application/x-gnuplot text/x-groovy text/x-gradle text/x-sml)
