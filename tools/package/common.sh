# Shared by the packaging scripts (sourced): the version, the release date and the helpers that
# make an artefact depend on its inputs alone, not on the build folder, the clock, the umask or
# the order in which the file system lists a folder.

package_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
package_version="$(head -n1 "${package_root}/VERSION")"

# Every timestamp in an artefact is the last commit's time, so two builds of one commit agree.
if [[ -z "${SOURCE_DATE_EPOCH:-}" ]]; then
  SOURCE_DATE_EPOCH="$(git -C "${package_root}" log -1 --format=%ct 2>/dev/null)" \
    || { echo "error: no git history in ${package_root}; set SOURCE_DATE_EPOCH" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH
export TZ=UTC LC_ALL=C.UTF-8
umask 022

# Strips an ELF file as Debian's dh_strip does: symbols, comments and notes go; the code stays.
# An arm64 file takes the cross binutils' strip, which reads its machine.
strip_elf() {
  local file=$1 description tool=strip
  description=$(file -b "$file")
  [[ "$description" == *"ARM aarch64"* ]] && tool=aarch64-linux-gnu-strip
  case "$description" in
    *"shared object"*) "$tool" --remove-section=.comment --remove-section=.note --strip-unneeded "$file" ;;
    *) "$tool" --remove-section=.comment --remove-section=.note "$file" ;;
  esac
}

# The architecture a Linux build's programs run on, from an ELF file's machine field. Sets
# deb_arch (Debian's name), machine_arch (uname -m's, in the archive's and the VST3 folder's names),
# multiarch (the library folder's) and arch_title (for people).
read_architecture() {
  local elf=$1 machine
  machine=$(od -An -tu2 -j18 -N2 "$elf" | tr -d ' ')
  case "$machine" in
    62) deb_arch=amd64 machine_arch=x86_64 multiarch=x86_64-linux-gnu arch_title=x86-64 ;;
    183) deb_arch=arm64 machine_arch=aarch64 multiarch=aarch64-linux-gnu arch_title=arm64 ;;
    *) echo "error: ${elf} is for ELF machine ${machine}, which is not packed" >&2; exit 1 ;;
  esac
}

# Gives every entry under a folder the release time and a mode from its kind: folders and files
# marked executable 0755, everything else 0644.
normalise_tree() {
  local tree=$1
  find "$tree" -type d -exec chmod 0755 {} +
  find "$tree" -type f -perm /111 -exec chmod 0755 {} +
  find "$tree" -type f ! -perm /111 -exec chmod 0644 {} +
  find "$tree" -exec touch -h -d "@${SOURCE_DATE_EPOCH}" {} +
}

# A gzip-compressed tar of one folder: names sorted, owner root, release times, no gzip name or time.
deterministic_tar_gz() {
  local parent=$1 folder=$2 output=$3
  tar --sort=name --owner=0 --group=0 --numeric-owner --mtime="@${SOURCE_DATE_EPOCH}" --clamp-mtime \
      --format=gnu -C "$parent" -cf - "$folder" | gzip -9n > "$output"
}

# The folder a script writes its artefacts to, made absolute.
absolute_dir() {
  mkdir -p "$1"
  (cd "$1" && pwd)
}

# The two arguments of a script that packs one build: that build's folder and the folder to write
# to. Sets build and dist (both absolute) and artefacts, the build's Release artefacts.
#   read_build_and_dist "<what the build folder is>" "$@"
read_build_and_dist() {
  local build_name=$1
  shift
  [[ $# -eq 2 ]] || { echo "usage: $(basename "$0") ${build_name} <dist-dir>" >&2; exit 2; }
  build=$(cd "$1" && pwd)
  dist=$(absolute_dir "$2")
  artefacts="${build}/Corvid_artefacts/Release"
}
