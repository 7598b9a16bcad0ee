# Sourced by the benchmark scripts: installs the tools they compare with on first use and builds
# the benchmark program `driver TARGET` names, answering its path (a failed step fails it).
driver() {
    scripts/setup bench >&2 &&
        cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DSORVEK_BUILD_BENCHMARKS=ON >/dev/null &&
        cmake --build build --target "$1" >/dev/null &&
        echo "$PWD/build/bench/$1"
}
