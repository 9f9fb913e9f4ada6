# The Debian package: `cpack -G DEB` in the build folder writes virevur_<version>_<arch>.deb,
# installing under /usr. Its library dependencies are computed by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME virevur)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Virevur developers")
set(VIREVUR_PACKAGE_CONTACT "Virevur developers <maintainers@virevur.invalid>" CACHE STRING
    "Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT ${VIREVUR_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "configuration tool and background companion of the Virevur gaming mouse")
set(CPACK_PACKAGE_DESCRIPTION
    "Virevur assigns a function to each of the seven buttons of the Virevur USB
gaming mouse, sets up to four DPI levels, the lighting and the scroll wheel,
keeps five profiles and uploads them to the mouse. While it runs it carries
out the functions the mouse cannot perform by itself: shortcuts, muting,
locking the session, starting programs, switching profiles, stepping the DPI
level and playing recorded macros.

The package includes virevurctl, a command-line tool for the same files,
virevur-demo, which runs the program on a simulated mouse, and a udev rule
that gives the user at the seat access to the mouse.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own dialogs, message boxes and edit menus speak the program's language through the
# translations Qt installs apart from its libraries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
# The window's Chinese texts need a CJK font; udevadm applies the rule at installation.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, udev")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/resources/debian/postinst ${PROJECT_SOURCE_DIR}/resources/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
