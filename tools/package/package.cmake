# The Debian package: what `cmake --install` installs, plus the desktop's icons, the AppStream
# metainfo, a manual page and the package's own documents. `cpack -G DEB` in the build folder makes
# ondrel_<version>_<arch>.deb; tools/make-package.sh builds it from a clean release build.
set(ONDREL_RELEASE_DATE 2026-12-16)  # of this version: the metainfo's release and the changelog entry
set(ONDREL_MAINTAINER "Ondrel developers <maintainers@ondrel.org>")
set(ONDREL_PACKAGE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(ONDREL_PACKAGE_OUT ${PROJECT_BINARY_DIR}/package)

execute_process(COMMAND date -u -R -d "${ONDREL_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE ONDREL_RELEASE_TIME OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${ONDREL_PACKAGE_DIR}/org.ondrel.Ondrel.metainfo.xml.in
               ${ONDREL_PACKAGE_OUT}/org.ondrel.Ondrel.metainfo.xml @ONLY)
configure_file(${ONDREL_PACKAGE_DIR}/changelog.in ${ONDREL_PACKAGE_OUT}/changelog @ONLY)

# Debian's documents are gzip'd at the highest level and without a time stamp.
set(compressed "")
foreach(source ${ONDREL_PACKAGE_OUT}/changelog ${ONDREL_PACKAGE_DIR}/ondrel.1)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${ONDREL_PACKAGE_OUT}/${name}.gz
                     COMMAND gzip -9nc ${source} > ${ONDREL_PACKAGE_OUT}/${name}.gz
                     DEPENDS ${source} VERBATIM)
  list(APPEND compressed ${ONDREL_PACKAGE_OUT}/${name}.gz)
endforeach()
add_custom_target(package-documents ALL DEPENDS ${compressed})

install(FILES ${ONDREL_PACKAGE_DIR}/org.ondrel.Ondrel.desktop DESTINATION share/applications)
install(FILES ${ONDREL_PACKAGE_OUT}/org.ondrel.Ondrel.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${ONDREL_PACKAGE_DIR}/icons/hicolor DESTINATION share/icons)
install(FILES ${ONDREL_PACKAGE_OUT}/ondrel.1.gz DESTINATION share/man/man1)
install(FILES ${ONDREL_PACKAGE_DIR}/copyright ${ONDREL_PACKAGE_OUT}/changelog.gz DESTINATION share/doc/ondrel)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ondrel)
set(CPACK_PACKAGE_VENDOR "Ondrel developers")
set(CPACK_PACKAGE_CONTACT "${ONDREL_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://ondrel.org)
# The libraries the binary links come from dpkg-shlibdeps; MPlayer plays the sound and the text is
# drawn in DejaVu Sans Bold.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "mplayer, fonts-dejavu-core")
# mpv plays albums without gaps when chosen on the help screen. Its library is opened at run time,
# so dpkg-shlibdeps cannot find it: apt installs it with the package unless told not to.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libmpv2")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "full-screen album player with a strip of covers
Ondrel plays whole albums. It scans the music folder for album folders and
shows them as a strip of seven covers; a click on a cover or the Return key
plays that album in track-number order, and when it ends the next album
plays. At quit it remembers the album and the track and resumes there.
.
It was made for the Pandora handheld (800x480 touch screen, game buttons)
and runs on any Linux desktop. Sound is played through MPlayer, or through
libmpv (recommended), which plays the tracks of an album without gaps.")
set(CPACK_PRE_BUILD_SCRIPTS ${ONDREL_PACKAGE_DIR}/prebuild.cmake)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
