# Cross build for another processor's Debian with Debian's cross compilers
# (crossbuild-essential-<arch>), for the GNU triple that the including
# toolchain file sets in triple, and the emulator it names in emulator. The
# target's libraries and headers are Debian's multiarch packages
# (NAME:<arch>), installed beside the build machine's own in the same
# tree: no sysroot.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${triple}-gcc)
set(CMAKE_CXX_COMPILER ${triple}-g++)
# The target's pkg-config (pkgconf:<arch>), which reads the target's .pc
# files; the build machine's would hand the linker its own libraries.
set(PKG_CONFIG_EXECUTABLE ${triple}-pkg-config CACHE FILEPATH "pkg-config for the target")

# What the build runs of its own programs (the icon, rendered by
# halvenor-snapshot) runs under qemu's user-mode emulator
# (qemu-user-static), which finds the target's libraries in their multiarch
# folders by itself.
set(CMAKE_CROSSCOMPILING_EMULATOR ${emulator})
