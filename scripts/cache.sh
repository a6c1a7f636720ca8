# Sourced by the build scripts: compiles through ccache when it is installed, so a second clone of
# the same sources (CI, a worktree) reuses the objects. Paths are taken relative to the clone.
lanzador=""
if command -v ccache >/dev/null; then
    lanzador="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
    CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}"
    CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
    export CCACHE_BASEDIR CCACHE_NOHASHDIR
fi
