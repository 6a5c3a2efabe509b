#!/usr/bin/env python3
"""Generates a folder tree shaped like a real disk, for the command-line and window benchmarks.

Usage: make-tree.py PLACE COUNT SEED

Creates PLACE (which must not exist or be empty) holding COUNT entries, folders and files
together: folders 1 to 12 levels deep, Czech names with diacritics (some making paths of about
200 characters), files of 33 extensions with sizes from nothing to gigabytes and dates spread
over twenty years. About 5 % are .mp3 files, some ending with a 128-byte ID3v1 tag whose texts
hold Czech letters in Windows-1250. Files are sparse (made by truncation), so the tree takes
little disk space however large its sizes. The same SEED gives the same tree.
"""

import os
import random
import sys
import time

WORDS = [
    "Dovolená", "Účetnictví", "Fotografie", "Smlouvy", "Písně", "Žádosti", "Řízení", "Šumava",
    "Čtvrtletí", "Přílohy", "Zálohy", "Koncerty", "Výkresy", "Úřední", "Tůně", "Ďáblice",
    "Ťapka", "Nádraží", "Příroda", "Hřiště", "Škola", "Zahrada", "Kuchyně", "Léto", "Zima",
    "Výlet", "Rodina", "Babička", "Děti", "Práce", "Domácnost", "Faktury", "Účtenky", "Hudba",
    "Filmy", "Knihy", "Hry", "Ovladače", "Nástroje", "Různé", "Staré", "Nové", "Archiv",
    "Projekty", "Zprávy", "Pokusy", "Návrhy", "Výsledky", "Měření", "Přednášky",
]
LONG_WORDS = [
    "Nejpodrobnější_přehled_všech_výdajů_domácnosti_za_uplynulé_čtvrtletí",
    "Záznamy_z_celodenního_výletu_na_Šumavu_s_dětmi_a_prarodiči",
    "Přepis_přednášky_o_dějinách_středověkých_českých_měst_a_hradů",
]
EXTENSIONS = [
    "txt", "doc", "docx", "pdf", "xls", "csv", "html", "htm", "xml", "ini", "cfg", "log",
    "jpg", "jpeg", "png", "gif", "bmp", "tif", "avi", "mpg", "mpeg", "mkv", "wav", "wma",
    "mid", "xm", "mod", "zip", "rar", "7z", "arj", "exe",
]  # with "mp3", 33 extensions
assert len(EXTENSIONS) == 32

MAX_DEPTH = 12
TWENTY_YEARS = 20 * 365 * 24 * 3600
ID3_GENRES = 148


def czech_name(rng, serial):
    words = rng.sample(WORDS, rng.randint(1, 3))
    if rng.random() < 0.01:
        words.append(rng.choice(LONG_WORDS))
    return " ".join(words) + " " + str(serial)


def spread_size(rng):
    if rng.random() < 0.08:
        return 0
    # Log-uniform from 1 byte to 4 GB: many small files, a few huge ones.
    return int(10 ** rng.uniform(0, 9.6))


def id3_text(text, length):
    return text.encode("cp1250", errors="replace")[:length].ljust(length, b"\0")


def id3_tag(rng):
    tag = b"TAG"
    tag += id3_text(rng.choice(WORDS) + " " + rng.choice(WORDS).lower(), 30)
    tag += id3_text(rng.choice(["Žlutý pes", "Čechomor", "Hradišťan", "Šárka Růžičková"]), 30)
    tag += id3_text(rng.choice(WORDS) + " " + str(rng.randint(1, 9)), 30)
    tag += id3_text(str(rng.randint(1960, 2024)), 4)
    tag += id3_text(rng.choice(["Živě", "Přídavek", "Ještě jednou", ""]), 30)
    tag += bytes([rng.randrange(ID3_GENRES)])
    assert len(tag) == 128
    return tag


def random_times(rng, now):
    modified = now - rng.uniform(0, TWENTY_YEARS)
    accessed = min(now, modified + rng.uniform(0, TWENTY_YEARS))
    return (accessed, modified)


def make_file(path, mp3, rng, now):
    size = spread_size(rng)
    tagged = mp3 and rng.random() < 0.6
    if tagged:
        size = max(size, 128)
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o644)
    try:
        if tagged:
            os.ftruncate(fd, size - 128)
            os.lseek(fd, size - 128, os.SEEK_SET)
            os.write(fd, id3_tag(rng))
        else:
            os.ftruncate(fd, size)
        os.utime(fd, times=random_times(rng, now))
    finally:
        os.close(fd)


def generate(place, count, seed):
    rng = random.Random(seed)
    now = time.time()
    os.makedirs(place, exist_ok=True)
    if os.listdir(place):
        sys.exit(f"make-tree.py: {place} is not empty")
    # A walk that goes down into a new folder or back up as often, so every depth from 1 to
    # 12 holds entries; the folder it stands in takes the files.
    stack = [place]
    folders = []
    serial = 0
    while serial < count:
        serial += 1
        choice = rng.random()
        current = stack[-1]
        # An entry of the folder on top lies at depth len(stack); a new folder needs room below.
        if choice < 0.06 and len(stack) < MAX_DEPTH:
            folder = os.path.join(current, czech_name(rng, serial))
            os.mkdir(folder)
            folders.append(folder)
            stack.append(folder)
        elif choice < 0.12 and len(stack) > 1:
            stack.pop()
            serial -= 1  # going up makes no entry
        else:
            mp3 = rng.random() < 0.05
            name = czech_name(rng, serial) + "." + ("mp3" if mp3 else rng.choice(EXTENSIONS))
            make_file(os.path.join(current, name), mp3, rng, now)
    # Last, since every file made inside a folder changes its modification time.
    for folder in folders:
        os.utime(folder, times=random_times(rng, now))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    generate(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]))


if __name__ == "__main__":
    main()
