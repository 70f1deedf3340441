# The Debian package, made by CPack from the install rules (tools/package
# configures a tree for /usr and runs it). Its runtime dependencies come
# from the shared libraries the program links (dpkg-shlibdeps); the
# commands it runs for printing and sound are recommended and suggested.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallivar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Tallivar developers")
set(CPACK_PACKAGE_CONTACT "Seed 96b6919b maintainers <maintainers@users.noreply.c-seed-96b6919b.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "golf score records with statistics and handicaps")
# CPack puts the summary first and indents these paragraphs as the control
# file wants them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tallivar keeps your golf score records. You register golfers and courses,
with the course rating, slope, length and the par of every hole, enter
rounds hole by hole, list them newest first and print reports of them.

For any golfer it works out average scores, handicaps over all rounds, the
last five rounds and one course, the QRA handicap, birdie, par and bogey
percentages and the average strokes per hole.

Started from the desktop's menu, Tallivar keeps its data in ~/Tallivar;
started from a shell, in the directory it is started in.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client | cups-bsd")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "pipewire-bin | pulseaudio-utils | alsa-utils")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_STRIP_FILES ON)
# The package holds the tree as this build was configured for it (paths in
# the menu entry and the program refer to that prefix).
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
include(CPack)
