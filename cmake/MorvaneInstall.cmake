# Where `cmake --install` puts the program and what the desktop and udev need beside it.
# Everything lands under the prefix, so installing into a user's folder needs no root.
include(GNUInstallDirs)

set(MORVANE_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/resources/desktop)

install(TARGETS morvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The icons and the shipped protocols are compiled in; the protocol files are also installed
# as they are, for importing again after the user changed or deleted their copies.
file(GLOB MORVANE_SHIPPED_PROTOCOLS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/protocols/*.kryl)
install(FILES ${MORVANE_SHIPPED_PROTOCOLS} DESTINATION ${CMAKE_INSTALL_DATADIR}/morvane/protocols)

install(FILES ${MORVANE_DESKTOP_DIR}/morvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 128 256)
  install(FILES ${MORVANE_DESKTOP_DIR}/morvane-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME morvane.png)
endforeach()

# udev reads lib/udev/rules.d whatever the platform's library folder is called.
install(FILES ${MORVANE_DESKTOP_DIR}/70-morvane.rules DESTINATION lib/udev/rules.d)
