#!/usr/bin/python3
"""Checks that a Windows installer carries the program's version resource and icon: the same fixed
file and product version, the same five strings, and the same icon images.
usage: compare-version-resources.py <installer.exe> <program.exe>"""
import sys
import pefile

STRINGS = ("CompanyName", "FileDescription", "FileVersion", "ProductName", "ProductVersion")


def version_info(path):
    pe = pefile.PE(path)
    fixed = pe.VS_FIXEDFILEINFO[0]
    strings = {}
    for info in pe.FileInfo[0]:
        if info.Key == b"StringFileInfo":
            for table in info.StringTable:
                strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    numbers = (fixed.FileVersionMS, fixed.FileVersionLS, fixed.ProductVersionMS, fixed.ProductVersionLS)
    return numbers, {k: strings.get(k) for k in STRINGS}


def icon_images(path):
    pe = pefile.PE(path)
    images = set()
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id == pefile.RESOURCE_TYPE["RT_ICON"]:
            for entry in kind.directory.entries:
                data = entry.directory.entries[0].data.struct
                images.add(pe.get_data(data.OffsetToData, data.Size))
    return images


def main():
    installer, program = sys.argv[1], sys.argv[2]
    ok = True
    if version_info(installer) != version_info(program):
        print(f"version resource: installer {version_info(installer)} program {version_info(program)}", file=sys.stderr)
        ok = False
    program_icons, installer_icons = icon_images(program), icon_images(installer)
    if not program_icons or not program_icons <= installer_icons:
        print(f"icons: the installer lacks {len(program_icons - installer_icons)} of the program's "
              f"{len(program_icons)} images", file=sys.stderr)
        ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
