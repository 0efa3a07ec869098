# What `cmake --install` lays out, which is exactly what the Debian package ships (debian/rules
# installs this and adds only the package's documentation): the programs in lib/tolvan, their
# read-only data and the shared install code in share/tolvan, the `tolvan` command that copies
# them into each user's program folder, and the menu entry, start at login, icon, file type,
# software-centre entry and man page. The command expects the prefix /usr.

set(TOLVAN_INSTALL_PROGRAMDIR lib/tolvan CACHE STRING "Where Tolvan and importer are installed (below the prefix)")
set(TOLVAN_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/tolvan CACHE STRING "Where Tolvan's read-only data is installed (below the prefix)")
set(tolvan_generated ${CMAKE_BINARY_DIR}/install)

install(TARGETS Tolvan importer RUNTIME DESTINATION ${TOLVAN_INSTALL_PROGRAMDIR})

# The program folder's data, as the build stages it (assets/CMakeLists.txt lists it): the
# language files, the pictures of the interface and the starter collection with its tables;
# not firstrun.ini, which the tolvan command writes into each user's folder itself, nor what a
# run of the staged program added to the stage.
install(FILES ${TOLVAN_LANGUAGE_FILES} ${TOLVAN_STAGE_DIR}/NEWcollecties.ini ${TOLVAN_STAGE_DIR}/NEWimages.ini
  DESTINATION ${TOLVAN_INSTALL_DATADIR})
install(FILES ${TOLVAN_GRAPH_FILES} DESTINATION ${TOLVAN_INSTALL_DATADIR}/graph)
install(FILES ${TOLVAN_STARTER_PICTURES} DESTINATION ${TOLVAN_INSTALL_DATADIR}/images)
install(FILES ${PROJECT_SOURCE_DIR}/scripts/lib/installation.sh ${PROJECT_SOURCE_DIR}/scripts/lib/messages.sh
  ${PROJECT_SOURCE_DIR}/scripts/lib/program_folder.sh
  DESTINATION ${TOLVAN_INSTALL_DATADIR}/lib)

# The command on the PATH, with the version it brings users up to.
set(VERSION ${PROJECT_VERSION})
configure_file(${PROJECT_SOURCE_DIR}/debian/tolvan.in ${tolvan_generated}/tolvan @ONLY)
install(PROGRAMS ${tolvan_generated}/tolvan DESTINATION ${CMAKE_INSTALL_BINDIR})

# Menu entry and start at login, both running the command.
set(EXEC tolvan)
set(TRYEXEC tolvan)
configure_file(${PROJECT_SOURCE_DIR}/assets/desktop/tolvan.desktop.in ${tolvan_generated}/menu/tolvan.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/assets/desktop/tolvan-autostart.desktop.in ${tolvan_generated}/autostart/tolvan.desktop @ONLY)
install(FILES ${tolvan_generated}/menu/tolvan.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${tolvan_generated}/autostart/tolvan.desktop DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR}/xdg/autostart)

# The icon at the sizes of the theme: the tray's pictures, and the window's at 256.
foreach(size 22 32 64)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/ui/tray-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tolvan.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/tolvan.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

# The .tvp package type, the software-centre entry with this release, the man page.
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/tolvan-package.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME tolvan.xml)
set(DATE ${TOLVAN_RELEASE_DATE})
configure_file(${PROJECT_SOURCE_DIR}/assets/desktop/tolvan.metainfo.xml.in
  ${tolvan_generated}/nl.vorne_software.tolvan.metainfo.xml @ONLY)
install(FILES ${tolvan_generated}/nl.vorne_software.tolvan.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
configure_file(${PROJECT_SOURCE_DIR}/debian/tolvan.1.in ${tolvan_generated}/tolvan.1 @ONLY)
install(FILES ${tolvan_generated}/tolvan.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
