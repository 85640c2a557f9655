# Shared by ./play and ./test: installs what is missing (Debian packages) and builds one preset.
# Sourced, not run: expects $root to be the repository root.

bride_packages=(
  build-essential cmake ninja-build pkg-config git
  libsqlite3-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libfreetype-dev libfontconfig-dev fonts-dejavu-core zlib1g-dev libpng-dev libstb-dev libdeflate-dev
  libpugixml-dev nlohmann-json3-dev libsdl2-dev libsdl2-mixer-dev libcairo2-dev
  libgtest-dev libgmock-dev libbenchmark-dev espeak-ng lame openjdk-17-jdk-headless clang-14 libclang-rt-14-dev
  lld
)

# The web page: emscripten builds it; the test drives it in Chromium through playwright-core from npm.
bride_web_packages=(emscripten chromium)
# A machine whose node came from elsewhere has its npm too (Debian's npm package would conflict with it).
command -v npm >/dev/null 2>&1 || bride_web_packages+=(nodejs npm)

# The phone's AArch64 build (./test aarch64): Debian's cross compiler, qemu, and the target's libraries
# from Debian's arm64 packages (multiarch).
bride_cross_packages=(
  g++-aarch64-linux-gnu qemu-user googletest
  libsqlite3-dev:arm64 libfreetype-dev:arm64 libpng-dev:arm64 zlib1g-dev:arm64 libpugixml-dev:arm64 libdeflate-dev:arm64
  libegl-dev:arm64 libgles-dev:arm64
)

# bride_install_missing [PACKAGE...]: the given packages (the default list when none), as root.
bride_install_missing() {
  local wanted=("$@") missing=()
  [ ${#wanted[@]} -eq 0 ] && wanted=("${bride_packages[@]}")
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them with:" >&2
    case " ${missing[*]}" in *:arm64*) echo "  sudo dpkg --add-architecture arm64 && sudo apt-get update" >&2 ;; esac
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  case " ${missing[*]}" in
    *:arm64*) dpkg --print-foreign-architectures | grep -qx arm64 || dpkg --add-architecture arm64 ;;
  esac
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" || {
    echo "apt-get install failed" >&2
    exit 1
  }
}

# bride_build PRESET [targets...]
bride_build() {
  local preset=$1; shift
  local dir="$root/build/$preset"
  if [ ! -f "$dir/build.ninja" ]; then
    cmake --preset "$preset" -S "$root" >/dev/null || exit 1
  fi
  cmake --build "$dir" "$@" || exit 1
}

# bride_build_web ASSET_DIR: the web page (build/web) with the asset set of a native build packed in.
bride_build_web() {
  local dir="$root/build/web"
  # Configured each time: the asset set is the native build's that asks (release for ./play, the test's own).
  cmake --preset web -S "$root" -DBRIDE_WEB_ASSETS="$1" >/dev/null || exit 1
  cmake --build "$dir" || exit 1
}

# playwright-core for the web page's test, from npm into build/web-node (not the repository).
bride_web_node_modules() {
  local dir="$root/build/web-node"
  if ! cmp -s "$root/tests/hosts/web/package-lock.json" "$dir/package-lock.json" 2>/dev/null \
     || [ ! -d "$dir/node_modules/playwright-core" ]; then
    mkdir -p "$dir"
    cp "$root/tests/hosts/web/package.json" "$root/tests/hosts/web/package-lock.json" "$dir/"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error) || {
      echo "npm could not install playwright-core for the web page's test" >&2
      exit 1
    }
  fi
}
