# The Windows build: version resources, and the program folder packed as
# AufzeichnungHeizung-<version>-win64.zip with everything a clean Windows PC
# needs beside the programs (cpack; scripts/build-windows.sh runs it).

# The version resource from which a program reads its module version.
function(tarv_add_version_resource target description)
    set(TARV_RC_NAME ${target})
    set(TARV_RC_DESCRIPTION ${description})
    configure_file(${CMAKE_SOURCE_DIR}/platform/version.rc.in ${CMAKE_BINARY_DIR}/version_resources/${target}.rc @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/version_resources/${target}.rc)
endfunction()

tarv_add_version_resource(AufzeichnungHeizung "Aufzeichnung Heizung")
tarv_add_version_resource(tarvlog "Aufzeichnung Heizung, command-line tool")
# The about box shows the version of the program it runs in: here its test.
tarv_add_version_resource(test_about_dialog "Aufzeichnung Heizung, test of the about box")

get_filename_component(tarv_qt_prefix ${Qt6_DIR}/../../.. ABSOLUTE)
# Qt's German texts (standard buttons and dialogs): the Qt kit's own, or, for
# a kit without them, the build machine's (the .qm files fit every system).
if(EXISTS ${tarv_qt_prefix}/translations/qtbase_de.qm)
    set(tarv_translations ${tarv_qt_prefix}/translations)
else()
    set(tarv_translations /usr/share/qt6/translations)
endif()
set(TARV_QT_TRANSLATIONS_DIR ${tarv_translations} CACHE PATH "Folder with Qt's qtbase_de.qm")
# Programs and tests run from the build tree look for it where the program
# folder has it: in "translations" beside the executable.
foreach(tarv_folder ${TARV_PROGRAM_DIR} ${CMAKE_BINARY_DIR}/tests)
    configure_file(${TARV_QT_TRANSLATIONS_DIR}/qtbase_de.qm ${tarv_folder}/translations/qtbase_de.qm COPYONLY)
endforeach()
if(CMAKE_CROSSCOMPILING)
    set(tarv_make_database ${TARV_HOST_MAKE_DATABASE})
else()
    set(tarv_make_database $<TARGET_FILE:make_database>)
endif()

install(TARGETS AufzeichnungHeizung tarvlog RUNTIME DESTINATION .)
# The delivered database, made afresh so that no log of a test run goes with it.
install(CODE "
    file(REMOVE \${CMAKE_INSTALL_PREFIX}/TarvLogs.db)
    execute_process(COMMAND ${tarv_make_database} \${CMAKE_INSTALL_PREFIX}/TarvLogs.db
                    COMMAND_ERROR_IS_FATAL ANY)
")
install(FILES ${tarv_qt_prefix}/plugins/platforms/qwindows.dll DESTINATION platforms)
install(FILES ${tarv_qt_prefix}/plugins/styles/qwindowsvistastyle.dll DESTINATION styles)
install(FILES ${tarv_qt_prefix}/plugins/iconengines/qsvgicon.dll DESTINATION iconengines)
install(DIRECTORY ${tarv_qt_prefix}/plugins/imageformats/ DESTINATION imageformats FILES_MATCHING PATTERN "*.dll")
# HTTPS to the update server through the system's TLS.
install(FILES ${tarv_qt_prefix}/plugins/tls/qschannelbackend.dll DESTINATION tls)
install(FILES ${TARV_QT_TRANSLATIONS_DIR}/qtbase_de.qm DESTINATION translations)

# The Qt and MinGW runtime DLLs that the programs and the plugins load
# (scripts/test-windows.sh checks every import of the packed folder).
set(tarv_runtime_dlls Qt6Core Qt6Gui Qt6Widgets Qt6Network Qt6Svg Qt6Charts)
if(MINGW)
    list(APPEND tarv_runtime_dlls libstdc++-6 libgcc_s_seh-1 libwinpthread-1)
endif()
list(TRANSFORM tarv_runtime_dlls PREPEND ${tarv_qt_prefix}/bin/)
list(TRANSFORM tarv_runtime_dlls APPEND .dll)
install(FILES ${tarv_runtime_dlls} DESTINATION .)

# libpq and the OpenSSL it speaks TLS with, beside the programs (libpq.dll loads
# the other two from there), with their licences.
get_filename_component(tarv_libpq_prefix ${PostgreSQL_INCLUDE_DIR} DIRECTORY)
install(FILES ${tarv_libpq_prefix}/bin/libpq.dll ${tarv_libpq_prefix}/bin/libssl-3-x64.dll
    ${tarv_libpq_prefix}/bin/libcrypto-3-x64.dll DESTINATION .)
install(FILES ${tarv_libpq_prefix}/COPYRIGHT DESTINATION licenses RENAME libpq-COPYRIGHT.txt)
install(FILES ${tarv_libpq_prefix}/LICENSE.txt DESTINATION licenses RENAME OpenSSL-LICENSE.txt)
# libxlsxwriter is linked statically (with zlib): only its licence goes into the folder.
install(FILES ${TARV_XLSXWRITER_PREFIX}/LICENSE.txt DESTINATION licenses RENAME libxlsxwriter-LICENSE.txt)
# The other libraries' licences, an overview in German that the setup program shows, and the
# texts: on the Debian build machine its own copies; a build elsewhere names them in
# TARV_LICENSE_TEXTS.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/windows/Lizenzen.txt DESTINATION licenses)
if(DEFINED TARV_LICENSE_TEXTS)
    set(tarv_license_texts ${TARV_LICENSE_TEXTS})
elseif(CMAKE_HOST_UNIX)
    set(tarv_license_texts
        /usr/share/common-licenses/LGPL-3 LGPL-3.txt
        /usr/share/common-licenses/GPL-3 GPL-3.txt
        /usr/share/doc/gcc-mingw-w64-base/copyright GCC-Laufzeit.txt
        /usr/share/doc/mingw-w64-common/copyright MinGW-w64.txt
        /usr/share/doc/libfreetype6/copyright FreeType.txt
        /usr/share/doc/libharfbuzz0b/copyright HarfBuzz.txt
        /usr/share/doc/libpng16-16/copyright libpng.txt
        /usr/share/doc/zlib1g/copyright zlib.txt
        /usr/share/doc/libpcre2-16-0/copyright PCRE2.txt
        /usr/share/doc/libjpeg62-turbo/copyright libjpeg.txt)
endif()
while(tarv_license_texts)
    list(POP_FRONT tarv_license_texts tarv_license_file tarv_license_name)
    if(NOT EXISTS ${tarv_license_file})
        message(FATAL_ERROR "No licence text ${tarv_license_file}: set TARV_LICENSE_TEXTS")
    endif()
    install(FILES ${tarv_license_file} DESTINATION licenses RENAME ${tarv_license_name})
endwhile()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME AufzeichnungHeizung)
set(CPACK_PACKAGE_FILE_NAME AufzeichnungHeizung-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
include(CPack)
