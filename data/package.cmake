# The Debian package: `cpack` in the build folder writes
# kompresi-vorkel_<version>_<architecture>.deb from the install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kompresi-vorkel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop file compressor with static Huffman coding (.vkz archives)")
set(CPACK_PACKAGE_DESCRIPTION
    "Kompresi Vorkel packs one or more files into a single .vkz archive, coding all\n"
    "of their bytes with one static Huffman code, and unpacks such archives into a\n"
    "folder of your choice. Its window has an Indonesian user interface, and the same\n"
    "runs are available from the command line as vkz.")
list(JOIN CPACK_PACKAGE_DESCRIPTION "" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tim Kompresi Vorkel")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(VKZ_BUILD_UI)
  # Besides the libraries: the face with Tahoma's metrics that the windows are
  # laid out for, and the opener of a file's default program.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, xdg-utils")
  # File icons that show each file's type, and the desktop's caches of menu
  # entries, file types and icons.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "adwaita-icon-theme, desktop-file-utils, shared-mime-info")
endif()
include(CPack)
