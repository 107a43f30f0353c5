# `cpack -G DEB` in the build folder makes two Debian packages of what `cmake --install` puts in
# place, one for each install component:
#   colorize -> tintra-colorize: the command line with stx/ beside it in lib/tintra/, its link in
#               bin/, its manual page and completion; no Qt.
#   dialog   -> tintra: the dialog beside it, its link, manual page, desktop entry, icon and
#               AppStream metainfo; it needs tintra-colorize of the same version for stx/.
# Each has its copyright and changelog in share/doc. Both are reproducible: the members' times
# are the last commit's (SOURCE_DATE_EPOCH, see debian_package_config.cmake.in) and every
# compressed file is made with gzip -n.

set(TINTRA_DEBIAN_DIR ${CMAKE_CURRENT_LIST_DIR}/debian)
set(TINTRA_DOC_STAGE ${CMAKE_BINARY_DIR}/debian_doc)
find_program(TINTRA_GZIP gzip REQUIRED)

# The Debian changelog, compressed once at configure time so both packages carry the same bytes.
file(MAKE_DIRECTORY ${TINTRA_DOC_STAGE})
execute_process(COMMAND ${TINTRA_GZIP} -n -9 -c ${TINTRA_DEBIAN_DIR}/changelog
                OUTPUT_FILE ${TINTRA_DOC_STAGE}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TINTRA_DEBIAN_DIR}/changelog)

set(TINTRA_PACKAGE_colorize tintra-colorize)
set(TINTRA_PACKAGE_dialog tintra)
set(TINTRA_COMPONENTS colorize)
if(TINTRA_BUILD_GUI)
  list(APPEND TINTRA_COMPONENTS dialog)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/man_pages.cmake)

foreach(component ${TINTRA_COMPONENTS})
  set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${TINTRA_PACKAGE_${component}})
  install(FILES ${TINTRA_DEBIAN_DIR}/copyright ${TINTRA_DOC_STAGE}/changelog.gz
          DESTINATION ${doc_dir} COMPONENT ${component})
  # Last of each component's rules: every manual page it installed is compressed as Debian
  # ships them.
  install(CODE "
    set(tintra_man_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}\")
    include(\"${CMAKE_CURRENT_LIST_DIR}/compress_man_pages.cmake\")
  " COMPONENT ${component})
endforeach()

set(CPACK_PACKAGE_NAME tintra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Orvel)
set(CPACK_PACKAGE_CONTACT "Orvel <orvel@orvel.net>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/debian_package_config.cmake)
set(TINTRA_SOURCE_DIR ${PROJECT_SOURCE_DIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian_package_config.cmake.in
               ${CPACK_PROJECT_CONFIG_FILE} @ONLY)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${TINTRA_COMPONENTS})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE tintra)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://www.orvel.net/")
# The libraries the programs link come from dpkg-shlibdeps; what they only use at run time is
# named below.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_COLORIZE_PACKAGE_NAME tintra-colorize)
set(CPACK_DEBIAN_COLORIZE_DESCRIPTION
    "code colorizer for the command line: source code as HTML or UBB markup
Tintra turns source code into coloured markup for web pages (HTML font
runs) and bulletin boards (UBB colour runs): C, C++ and x86 assembly, and
some thirty more languages described by syntax files (Python, Java, Go,
Rust, shell, SQL and others).
.
This package holds the command line tintra-colorize, for pipes and batches,
and the syntax files with the word lists that both programs read. It needs
no graphical libraries.")

set(CPACK_DEBIAN_DIALOG_PACKAGE_NAME tintra)
set(CPACK_DEBIAN_DIALOG_DESCRIPTION
    "code colorizer dialog: source code as HTML or UBB markup
Tintra turns source code into coloured markup for web pages (HTML font
runs) and bulletin boards (UBB colour runs): C, C++ and x86 assembly, and
some thirty more languages described by syntax files.
.
This package holds the small Chinese dialog tintra: convert a file into an
HTML page and open it in the browser, or paste code and copy the markup.
The command line is in tintra-colorize.")
# The word lists come with the command line. At run time: Qt's Chinese texts, the Song face of
# the dialog font and the SVG icon plugin; Wayland needs Qt's plugin for it, and without it the
# dialog starts on X11.
set(CPACK_DEBIAN_DIALOG_PACKAGE_DEPENDS
    "tintra-colorize (= ${PROJECT_VERSION}), qt6-translations-l10n, fonts-arphic-uming, libqt6svg6")
set(CPACK_DEBIAN_DIALOG_PACKAGE_RECOMMENDS qt6-wayland)

include(CPack)
