# Install-time step: compresses the manual pages under tintra_man_dir as Debian ships them,
# without a name or a time in the gzip header so the bytes depend on the text alone.
file(GLOB_RECURSE pages "${tintra_man_dir}/*.[1-9]")
foreach(page ${pages})
  execute_process(COMMAND gzip -n -9 -f "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
