# Run by cpack once the files are in its staging folder, before they are packed: the package draws its
# text in the system's DejaVu Sans Bold (fonts-dejavu-core, which it depends on) through a link, as
# Debian wants, instead of carrying a copy of the font and its licence.
set(folder "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/lib/ondrel/font")
if(NOT EXISTS "${folder}/DejaVuSans-Bold.ttf")
  message(FATAL_ERROR "no DejaVuSans-Bold.ttf in ${folder}")
endif()
file(REMOVE "${folder}/DejaVuSans-Bold.ttf" "${folder}/LICENSE-DejaVu.txt")
# From <prefix>/lib/ondrel/font to <prefix>/share/fonts: relative, so it holds under any root.
file(CREATE_LINK ../../../share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "${folder}/DejaVuSans-Bold.ttf" SYMBOLIC)
