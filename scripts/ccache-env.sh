# Sourced by the build scripts: the compiler cache lives outside the clone and is shared by them.
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/tovan-ccache}"
# Clones in other folders share the cache: paths are made relative and, with debug info on, the
# folder itself is left out of the hash.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
# A miss compiles once: the dependencies come from the compiler's own -MD list instead of a second
# preprocessor run, which on a cold cache cost as much as a tenth of the build.
export CCACHE_DEPEND=1
