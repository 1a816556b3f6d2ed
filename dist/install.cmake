# What an installation puts where, for "cmake --install" and for the Debian
# package (debian/rules installs through it): the two programs, the data
# that the programs look for when their working directory holds none, the
# font as a link to the system's Liberation Sans, the launcher of a game
# against the computer, the two menu entries, the icon at the hicolor
# theme's sizes, the AppStream metainfo and the manual pages.
set(DRAV_GAMES_BINDIR_FULL "${CMAKE_INSTALL_PREFIX}/${DRAV_GAMES_BINDIR}")
set(DRAV_LIBEXEC_DIR "${CMAKE_INSTALL_FULL_LIBEXECDIR}/dravolinth")
set(DRAV_ICON_SIZES 16 22 24 32 48 64 128 256)
set(dist ${CMAKE_SOURCE_DIR}/dist)

install(TARGETS dravolinth dravolinth-bot RUNTIME DESTINATION ${DRAV_GAMES_BINDIR})

install(FILES ${CMAKE_SOURCE_DIR}/assets/drav.dat ${CMAKE_SOURCE_DIR}/assets/Texture1.png
              ${CMAKE_SOURCE_DIR}/assets/Texture2.png
        DESTINATION ${DRAV_DATA_DIR})
install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}${DRAV_DATA_DIR}\")
  file(CREATE_LINK \"${DRAV_FONT_FILE}\" \"\$ENV{DESTDIR}${DRAV_DATA_DIR}/arial.ttf\" SYMBOLIC)")

configure_file(${dist}/play-against-computer.in ${CMAKE_BINARY_DIR}/dist/play-against-computer @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/dist/play-against-computer DESTINATION ${DRAV_LIBEXEC_DIR})

foreach(entry org.dravolinth.dravolinth org.dravolinth.dravolinth.network)
  configure_file(${dist}/${entry}.desktop.in ${CMAKE_BINARY_DIR}/dist/${entry}.desktop @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/dist/${entry}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endforeach()
install(FILES ${dist}/org.dravolinth.dravolinth.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(size ${DRAV_ICON_SIZES})
  install(FILES ${dist}/icons/dravolinth-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME dravolinth.png)
endforeach()

install(FILES ${dist}/dravolinth.6 ${dist}/dravolinth-bot.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
