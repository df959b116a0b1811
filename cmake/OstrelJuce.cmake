# JUCE as this project uses it: one set of JUCE_* settings shared by the product library, the
# plug-in targets and the test programs, and the module list the product is built from.

set(OSTREL_JUCE_MODULES
    juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
    juce_audio_basics juce_audio_formats juce_audio_processors juce_audio_devices juce_audio_utils
    juce_dsp juce_cryptography)

find_package(PkgConfig REQUIRED)
# Debian's JUCE uses the system FLAC and Ogg Vorbis codecs but does not link them.
pkg_check_modules(OSTREL_CODECS REQUIRED IMPORTED_TARGET flac vorbis vorbisenc vorbisfile ogg)

# Settings and include path every translation unit that sees JUCE headers must share.
add_library(ostrel_juce_config INTERFACE)
target_include_directories(ostrel_juce_config SYSTEM INTERFACE "${OSTREL_JUCE_DIR}/modules")
target_compile_definitions(ostrel_juce_config INTERFACE
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    $<IF:$<CONFIG:Debug>,DEBUG=1 _DEBUG=1,NDEBUG=1 _NDEBUG=1>
    JUCE_WEB_BROWSER=1
    JUCE_USE_CURL=1
    JUCE_USE_MP3AUDIOFORMAT=1
    JUCE_USE_FLAC=1
    JUCE_USE_OGGVORBIS=1
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1)
foreach(module IN LISTS OSTREL_JUCE_MODULES)
    target_compile_definitions(ostrel_juce_config INTERFACE JUCE_MODULE_AVAILABLE_${module}=1)
endforeach()
target_link_libraries(ostrel_juce_config INTERFACE PkgConfig::OSTREL_CODECS)

# The warning flags JUCE recommends, as errors, for the project's own code only.
add_library(ostrel_warnings INTERFACE)
target_link_libraries(ostrel_warnings INTERFACE juce::juce_recommended_warning_flags)
# The sanitizer build uses clang, whose warning set differs: there they stay warnings.
if(NOT OSTREL_SANITIZE)
    target_compile_options(ostrel_warnings INTERFACE -Werror)
endif()

# Compiles the JUCE modules into `target` with the shared settings.
function(ostrel_compile_juce_into target)
    target_link_libraries(${target} PUBLIC ostrel_juce_config juce::juce_recommended_config_flags)
    foreach(module IN LISTS OSTREL_JUCE_MODULES)
        target_link_libraries(${target} PRIVATE juce::${module})
    endforeach()
    if(OSTREL_LTO)
        target_link_libraries(${target} PUBLIC juce::juce_recommended_lto_flags)
    endif()
endfunction()
