# Shared by ./play and ./test: installs what is missing (Debian packages) and builds one preset.
# Sourced, not run: expects $root to be the repository root.

bride_packages=(
  build-essential cmake ninja-build pkg-config git
  libsqlite3-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libfreetype-dev libfontconfig-dev fonts-dejavu-core zlib1g-dev libpng-dev libstb-dev
  libpugixml-dev nlohmann-json3-dev libsdl2-dev libsdl2-mixer-dev libcairo2-dev
  libgtest-dev libgmock-dev libbenchmark-dev espeak-ng lame openjdk-17-jdk-headless clang-14 libclang-rt-14-dev
)

# The phone's AArch64 build (./test aarch64): Debian's cross compiler, qemu, and the target's libraries
# from Debian's arm64 packages (multiarch).
bride_cross_packages=(
  g++-aarch64-linux-gnu qemu-user googletest
  libsqlite3-dev:arm64 libfreetype-dev:arm64 libpng-dev:arm64 zlib1g-dev:arm64 libpugixml-dev:arm64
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
