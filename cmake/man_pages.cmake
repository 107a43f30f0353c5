# The dialog's manual page, written by hand beside it (a test checks it against `tintra --help`);
# the command line's page is made in cli/ from the same table as its --help.

if(TINTRA_BUILD_GUI)
  set(TINTRA_DIALOG_MAN_PAGE ${CMAKE_BINARY_DIR}/man/tintra.1)
  configure_file(${PROJECT_SOURCE_DIR}/app/tintra.1.in ${TINTRA_DIALOG_MAN_PAGE} @ONLY)
  install(FILES ${TINTRA_DIALOG_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
          COMPONENT dialog)
endif()
