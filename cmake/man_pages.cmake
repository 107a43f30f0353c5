# The manual pages of the packages. The dialog's page is written by hand beside it (a test checks
# it against `tintra --help`); the command line's comes with it in cli/. Where that one is not
# installed, a page made from `tintra-colorize --help` stands in, so that the package still has
# a page for every command.

if(TINTRA_BUILD_GUI)
  set(TINTRA_DIALOG_MAN_PAGE ${CMAKE_BINARY_DIR}/man/tintra.1)
  configure_file(${PROJECT_SOURCE_DIR}/app/tintra.1.in ${TINTRA_DIALOG_MAN_PAGE} @ONLY)
  install(FILES ${TINTRA_DIALOG_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
          COMPONENT dialog)
endif()

install(CODE "
  set(tintra_man1 \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man1\")
  set(tintra_program \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TINTRA_INSTALL_LIBEXEC}/tintra-colorize\")
  set(tintra_version \"${PROJECT_VERSION}\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/help_man_page.cmake\")
" COMPONENT colorize)
