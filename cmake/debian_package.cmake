# `cpack -G DEB` in the build folder makes a Debian package of what `cmake --install` puts in
# place: the programs with stx/ beside them in lib/tintra/, their links in bin/, the desktop
# entry, the icon and the AppStream metainfo.

set(CPACK_PACKAGE_NAME tintra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Orvel)
set(CPACK_PACKAGE_CONTACT "Orvel <orvel@orvel.net>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "code colorizer: C, C++ and x86 assembly as coloured HTML or UBB markup")
set(CPACK_PACKAGE_DESCRIPTION
    "Tintra turns C, C++ and x86 assembly source into coloured markup for web pages (HTML font
runs) and bulletin boards (UBB colour runs). It has a small Chinese dialog, tintra, and a
command line for pipes and batches, tintra-colorize.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://www.orvel.net/")
# The libraries the programs link come from dpkg-shlibdeps; what they only use at run time is
# named here: Qt's Chinese texts, the Song face of the dialog font, the SVG icon plugin and
# xdg-open for opening the written page.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-arphic-uming, libqt6svg6, xdg-utils")

include(CPack)
