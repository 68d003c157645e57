#!/bin/sh
# Makes the pictures of the sample lesson in lessons/tarvo/images (first version: labelled placeholders
# of the right pixel sizes and formats).
set -eu
cd "$(dirname "$0")/../../lessons/tarvo/images"
ph() { # file width height text
    convert -size "$2x$3" xc:'#f4f0e0' -fill '#203060' -font DejaVu-Sans -pointsize 14 \
        -gravity center -annotate +0+0 "$4" -quality 90 "$1"
}
ph G01.jpg 391 310 'Илюстрация 1'
ph G02.jpg 262 262 'Илюстрация 2'
ph G03.jpg 606 168 'Илюстрация 3'
ph G04.jpg 282 328 'Илюстрация 4'
ph G05.jpg 229 217 'Илюстрация 5'
ph G06.jpg 413 305 'Илюстрация 6'
ph G07.jpg 411 205 'Илюстрация 7'
ph G08.jpg 296 305 'Цикъл while'
ph G09.jpg 364 370 'Алгоритъм на Евклид'
ph G11.jpg 220 365 'Илюстрация 11'
ph G12.jpg 267 213 'Илюстрация 12'
ph G13.jpg 200 198 'Илюстрация 13'
ph G14.jpg 180 222 'Илюстрация 14'
ph W02.jpg 181 194 'Място за реклама'
convert -size 295x106 xc:'#f4f0e0' -fill '#203060' -stroke '#a02020' -draw 'rectangle 4,4 290,101' -stroke none \
    -font DejaVu-Sans -pointsize 14 -gravity center -annotate +0+0 'Илюстрация 15' \
    -colors 16 -type Palette BMP3:G15.bmp
