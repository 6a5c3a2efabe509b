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

# The manual page and the changelog are installed gzipped, without a name or time stamp in the
# gzip header, so the same sources give the same package.
set(compressed_docs "")
foreach(doc resources/kartotex.1 packaging/changelog)
    get_filename_component(doc_name "${doc}" NAME)
    set(compressed "${CMAKE_CURRENT_BINARY_DIR}/${doc_name}.gz")
    add_custom_command(OUTPUT "${compressed}"
        COMMAND gzip -9 -n -c "${CMAKE_CURRENT_SOURCE_DIR}/${doc}" > "${compressed}"
        DEPENDS "${doc}" VERBATIM)
    list(APPEND compressed_docs "${compressed}")
endforeach()
add_custom_target(kartotex_compressed_docs ALL DEPENDS ${compressed_docs})
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/kartotex.1.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/changelog.gz" packaging/copyright
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kartotex)
install(FILES resources/kartotex.bash-completion
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME kartotex)

set(CPACK_PACKAGE_NAME kartotex)
set(CPACK_PACKAGE_VENDOR Kartotex)
# A placeholder until the project has a public address (lintian reports it, and only it).
set(CPACK_PACKAGE_CONTACT "Kartotex <kartotex@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Katalog disků a složek")
set(CPACK_PACKAGE_DESCRIPTION
    "Kartotex stores the folders and files of removable media and folders\n\
as named records of a catalogue, browsed, searched and commented without\n\
the medium.")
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
