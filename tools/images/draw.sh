# Drawing helpers shared by the picture scripts of the lessons (sourced, not run). The caller sets OUT, the
# folder the pictures go to, and WORK, a folder for intermediate files.

SANS=DejaVu-Sans
BOLD=DejaVu-Sans-Bold
MONO=DejaVu-Sans-Mono
MONOB=DejaVu-Sans-Mono-Bold

# fit PNG W H JPG: scales a rendered picture to fit W x H pixels, centres it on white, writes the JPEG
fit() {
    convert "$1" -background white -alpha remove -alpha off -resize "$2x$3" -gravity center -extent "$2x$3" \
        -strip -quality 92 "$4"
}

# Text helpers for ImageMagick drawings. Each appends arguments to the array CMD; a "%" of the text is doubled,
# since ImageMagick reads "%" in an annotation as the start of an escape.
# ct X Y SIZE FONT COLOUR TEXT: text centred on the point X,Y of a W x H picture
ct() {
    local dx=$(( $1 - W / 2 )) dy=$(( $2 - H / 2 ))
    local gx gy
    if (( dx >= 0 )); then gx="+$dx"; else gx="$dx"; fi
    if (( dy >= 0 )); then gy="+$dy"; else gy="$dy"; fi
    CMD+=(-gravity center -font "$4" -pointsize "$3" -fill "$5" -stroke none -annotate "$gx$gy" "${6//%/%%}")
}
# lt X Y SIZE FONT COLOUR TEXT: text with its top-left corner at X,Y
lt() {
    CMD+=(-gravity northwest -font "$4" -pointsize "$3" -fill "$5" -stroke none -annotate "+$1+$2" "${6//%/%%}")
}
# box X0 Y0 X1 Y1 FILL STROKE: filled rectangle with a border
box() {
    CMD+=(-fill "$5" -stroke "$6" -strokewidth 1.5 -draw "rectangle $1,$2 $3,$4")
}
# line X0 Y0 X1 Y1 COLOUR WIDTH
line() {
    CMD+=(-fill none -stroke "$5" -strokewidth "$6" -draw "line $1,$2 $3,$4")
}
# poly COLOUR "x,y x,y x,y": filled polygon (arrowheads)
poly() {
    CMD+=(-fill "$1" -stroke "$1" -strokewidth 1 -draw "polygon $2")
}
start() { # W H BACKGROUND
    W=$1 H=$2
    CMD=(convert -size "${W}x${H}" "xc:$3")
}
finish_jpg() {
    CMD+=(-strip -quality 92 "$OUT/$1")
    "${CMD[@]}"
}

DOTFONT='fontname="DejaVu Sans"'

# sponsor_picture FILE: the sponsor's picture of the authors menu (a place for an advertisement), 181 x 194
sponsor_picture() {
    start 181 194 '#fff6d8'
    CMD+=(-fill none -stroke '#c08000' -strokewidth 3 -draw "roundrectangle 5,5 175,188 12,12")
    CMD+=(-fill none -stroke '#e0b040' -strokewidth 1 -draw "roundrectangle 11,11 169,182 9,9")
    # a star
    poly '#f0a020' "90,22 97,40 116,40 101,51 107,69 90,58 73,69 79,51 64,40 83,40"
    ct 90 92 17 "$BOLD" '#a04000' 'Място'
    ct 90 114 17 "$BOLD" '#a04000' 'за вашата'
    ct 90 136 17 "$BOLD" '#a04000' 'реклама'
    ct 90 162 10 "$SANS" '#404040' 'zorvik-lesson@example.org'
    finish_jpg "$1"
}

# check_picture FILE WIDTH HEIGHT: stops the script unless OUT/FILE is a JPEG (or, for .bmp, a BMP3) of that size
check_picture() {
    local got want
    got=$(identify -format '%m %wx%h' "$OUT/$1")
    case "$1" in
        *.bmp) want="BMP3 $2x$3" ;;
        *) want="JPEG $2x$3" ;;
    esac
    if [[ "$got" != "$want" ]]; then
        echo "$(basename "$0"): $1 is '$got', expected '$want'" >&2
        exit 1
    fi
}
