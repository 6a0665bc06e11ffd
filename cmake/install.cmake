# The installed game. The program goes to bin/ and finds its data as ../share/kestrel-police
# (engine/assets.h); the data folders are installed whole, so new art or resources need no edit
# here, and the voice clips are every line the build made. The desktop gets a menu entry, icons
# drawn from the game's own SVG, and an AppStream description.
set(KP_APP_ID com.kestrel.police)
set(KP_DATA_DESTINATION "${CMAKE_INSTALL_DATADIR}/kestrel-police")
# Where the game's web page and the AppStream screenshots (packaging/screenshots/) are published:
# a build setting, since the game has no web address of its own yet.
set(KP_WEBSITE "https://kestrel-police.example" CACHE STRING "The game's web page; its screenshots/ folder holds packaging/screenshots")

install(TARGETS kestrel-police RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION "${KP_DATA_DESTINATION}"
  PATTERN "README.md" EXCLUDE
  PATTERN "lines.tsv" EXCLUDE)
install(FILES ${kp_voice_outputs} DESTINATION "${KP_DATA_DESTINATION}/voice")

# Icons: the scalable SVG and the PNG sizes desktops look for, drawn at build time.
find_program(KP_RSVG_CONVERT rsvg-convert)
if(NOT KP_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert was not found: it draws the desktop icons at build time. "
                      "Install the package librsvg2-bin (or run scripts/setup).")
endif()
set(KP_ICON_SVG "${CMAKE_SOURCE_DIR}/assets/art/ui/app_icon.svg")
set(kp_icons)
foreach(size 48 64 128 256 512)
  set(png "${CMAKE_BINARY_DIR}/icons/${size}x${size}/kestrel-police.png")
  add_custom_command(OUTPUT "${png}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/icons/${size}x${size}"
    COMMAND "${KP_RSVG_CONVERT}" -w ${size} -h ${size} -o "${png}" "${KP_ICON_SVG}"
    DEPENDS "${KP_ICON_SVG}"
    COMMENT "Icon ${size}x${size}"
    VERBATIM)
  list(APPEND kp_icons "${png}")
  install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
add_custom_target(kp_icons ALL DEPENDS ${kp_icons})
install(FILES "${KP_ICON_SVG}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps" RENAME kestrel-police.svg)

install(FILES "${CMAKE_SOURCE_DIR}/packaging/${KP_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
configure_file("${CMAKE_SOURCE_DIR}/packaging/${KP_APP_ID}.metainfo.xml.in" "${CMAKE_BINARY_DIR}/${KP_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/${KP_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The manual page is made from --help and --version, so it always says what the program does.
find_program(KP_HELP2MAN help2man)
find_program(KP_GZIP gzip REQUIRED)
if(NOT KP_HELP2MAN)
  message(FATAL_ERROR "help2man was not found: it makes the manual page at build time. "
                      "Install the package help2man (or run scripts/setup).")
endif()
set(kp_man "${CMAKE_BINARY_DIR}/man/kestrel-police.6")
add_custom_command(OUTPUT "${kp_man}.gz"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/man"
  COMMAND "${KP_HELP2MAN}" --no-info --section 6 --name "police-themed touch games for young children"
          --include "${CMAKE_SOURCE_DIR}/packaging/kestrel-police.h2m" --output "${kp_man}" "$<TARGET_FILE:kestrel-police>"
  COMMAND "${KP_GZIP}" -n -9 -f "${kp_man}"
  DEPENDS kestrel-police "${CMAKE_SOURCE_DIR}/packaging/kestrel-police.h2m"
  COMMENT "Manual page"
  VERBATIM)
add_custom_target(kp_man ALL DEPENDS "${kp_man}.gz")
install(FILES "${kp_man}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

# What Debian asks of every package's documentation: the licence and a compressed changelog.
set(kp_doc "${CMAKE_INSTALL_DATADIR}/doc/kestrel-police")
set(kp_changelog "${CMAKE_BINARY_DIR}/changelog")
add_custom_command(OUTPUT "${kp_changelog}.gz"
  COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_SOURCE_DIR}/packaging/changelog" "${kp_changelog}"
  COMMAND "${KP_GZIP}" -n -9 -f "${kp_changelog}"
  DEPENDS "${CMAKE_SOURCE_DIR}/packaging/changelog"
  VERBATIM)
add_custom_target(kp_changelog ALL DEPENDS "${kp_changelog}.gz")
install(FILES "${CMAKE_SOURCE_DIR}/LICENSE" DESTINATION "${kp_doc}" RENAME copyright)
install(FILES "${kp_changelog}.gz" DESTINATION "${kp_doc}")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/lintian-overrides" DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides" RENAME kestrel-police)

# A Debian package of the above (scripts/package): dependencies read off the program by
# dpkg-shlibdeps, the program stripped, the data compressed with xz.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrel-police)
set(CPACK_PACKAGE_VENDOR "The Kestrel Police developers")
set(CPACK_PACKAGE_CONTACT "The Kestrel Police developers <maintainers@kestrel-police.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "police-themed touch games for young children")
set(CPACK_PACKAGE_DESCRIPTION "Short police-themed games for young children, reached from a drawn town
map and played with one finger. Finishing a game earns stars, stars raise
the player's police rank, and the rank opens more games, suits and hats.")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The text is drawn in Comic Neue when it is there, else in DejaVu Sans (found through fontconfig).
# libcurl is opened by name when first used, which the package tools cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libcurl4")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-comic-neue")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_OUTPUT_FILE_PREFIX "${CMAKE_BINARY_DIR}/package")
include(CPack)
