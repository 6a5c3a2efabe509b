# What `cmake --install` puts in place and how `cpack -G DEB` packages it: the program, the files
# it reads at run time, and what the desktop, the manual and the shell need to find it.

install(TARGETS kartotex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KARTOTEX_PROGRAM_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/kartotex)
install(FILES resources/kartotex.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/cz.kartotex.Kartotex.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES resources/icons/kartotex.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
    install(FILES resources/icons/hicolor/kartotex-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME kartotex.png)
endforeach()
install(FILES resources/kartotex.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES resources/kartotex.bash-completion
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME kartotex)

set(CPACK_PACKAGE_NAME kartotex)
set(CPACK_PACKAGE_VENDOR Kartotex)
set(CPACK_PACKAGE_CONTACT "Kartotex <kartotex@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Katalog disků a složek")
set(CPACK_PACKAGE_DESCRIPTION
    "Kartotex stores the folders and files of removable media and folders as named records\n\
of a catalogue, browsed, searched and commented without the medium.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries the program links come from dpkg-shlibdeps; Qt's platform and picture plugins
# ship with libqt6gui6 and libqt6svg6, and Qt's Czech buttons with the translations.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
