# The kinds of source the dialog opens, as MIME types: the desktop entry offers the dialog for
# them ("Open with"), and the AppStream metainfo names them. A new language adds its types here,
# and those the shared MIME database lacks to tintra-mime.xml as well.
set(TINTRA_SOURCE_MIME_TYPES
  text/x-csrc text/x-chdr text/x-c
  text/x-c++src text/x-c++hdr
  text/x-asm)
