#!/bin/bash
# Makes the pictures of the sample lesson "Цикъл с предусловие while" in lessons/tarvo/images.
# Needs Graphviz (dot, neato), ImageMagick 6 (convert) and the DejaVu fonts. The images it makes are kept in
# the repository, so building the program never needs these tools; run this script again after changing it.
#
# Sizes and formats must stay as lessons/tarvo/pictures.tsv expects them: every JPEG at its exact pixel size,
# G15.bmp a Windows BMP with 4 bits per pixel (16 colours).
set -euo pipefail

OUT="$(cd "$(dirname "$0")/../../lessons/tarvo/images" && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# The drawing helpers (fit, ct, lt, box, line, poly, start, finish_jpg) and the font names.
# shellcheck source=tools/images/draw.sh
source "$(dirname "$0")/draw.sh"

# ---------------------------------------------------------------------------------------------------------------
# G08: flow chart of the while loop (plan entry 2, term "цикъл while", task 2)
cat > "$WORK/g08.dot" <<EOF
digraph While {
  graph [dpi=96, splines=false, bgcolor=white, pad=0.06, fontname="DejaVu Sans Bold", fontsize=13,
         label="Цикъл с предусловие while", labelloc=t];
  node [$DOTFONT, fontsize=11, style=filled, penwidth=1.5, fixedsize=true];
  edge [fontname="DejaVu Sans Bold", fontsize=12, penwidth=1.5, arrowsize=0.7];
  before [shape=box, label="оператор преди цикъла", fillcolor="#eeeeee", color="#666666",
          pos="110,205!", width=2.2, height=0.3];
  j  [shape=point, width=0.01, pos="110,175!"];
  cond [shape=diamond, label="условие", fillcolor="#fff2b3", color="#b08800",
        pos="110,138!", width=1.55, height=0.78];
  body [shape=box, label="тяло на цикъла", fillcolor="#cfe8ff", color="#2060a0",
        pos="110,72!", width=1.65, height=0.42];
  p1 [shape=point, width=0.01, pos="12,72!"];
  p2 [shape=point, width=0.01, pos="12,175!"];
  q1 [shape=point, width=0.01, pos="208,138!"];
  q2 [shape=point, width=0.01, pos="208,18!"];
  after [shape=box, label="оператор след цикъла", fillcolor="#eeeeee", color="#666666",
         pos="110,18!", width=2.1, height=0.3];
  before -> j [arrowhead=none];
  j -> cond;
  cond -> body [xlabel="да ", fontcolor="#1a7a1a", color="#1a7a1a"];
  body -> p1 [arrowhead=none, color="#2060a0"];
  p1 -> p2 [arrowhead=none, color="#2060a0"];
  p2 -> j [color="#2060a0"];
  cond -> q1 [arrowhead=none, label="не", fontcolor="#b02020", color="#b02020"];
  q1 -> q2 [arrowhead=none, color="#b02020"];
  q2 -> after [color="#b02020"];
}
EOF
neato -n -Tpng "$WORK/g08.dot" -o "$WORK/g08.png"
fit "$WORK/g08.png" 296 305 "$OUT/G08.jpg"

# ---------------------------------------------------------------------------------------------------------------
# G05: flow chart of the do-while loop (term "цикъл do-while")
cat > "$WORK/g05.dot" <<EOF
digraph DoWhile {
  graph [dpi=96, splines=false, bgcolor=white, pad=0.05, fontname="DejaVu Sans Bold", fontsize=12,
         label="Цикъл do-while", labelloc=t];
  node [$DOTFONT, fontsize=10, style=filled, penwidth=1.4, fixedsize=true];
  edge [fontname="DejaVu Sans Bold", fontsize=11, penwidth=1.4, arrowsize=0.6];
  j  [shape=point, width=0.01, pos="95,150!"];
  top [shape=point, width=0.01, pos="95,165!"];
  body [shape=box, label="тяло на цикъла", fillcolor="#cfe8ff", color="#2060a0",
        pos="95,122!", width=1.5, height=0.38];
  cond [shape=diamond, label="условие", fillcolor="#fff2b3", color="#b08800",
        pos="95,70!", width=1.35, height=0.66];
  p1 [shape=point, width=0.01, pos="14,70!"];
  p2 [shape=point, width=0.01, pos="14,150!"];
  after [shape=box, label="след цикъла", fillcolor="#eeeeee", color="#666666",
         pos="95,12!", width=1.3, height=0.26];
  top -> j [arrowhead=none];
  j -> body;
  body -> cond;
  yes [shape=plaintext, style="", label="да", fontname="DejaVu Sans Bold", fontsize=11, fontcolor="#1a7a1a",
       pos="32,80!", width=0.3, height=0.2];
  cond -> p1 [arrowhead=none, color="#1a7a1a"];
  p1 -> p2 [arrowhead=none, color="#1a7a1a"];
  p2 -> j [color="#1a7a1a"];
  cond -> after [xlabel="не ", fontcolor="#b02020", color="#b02020"];
}
EOF
neato -n -Tpng "$WORK/g05.dot" -o "$WORK/g05.png"
fit "$WORK/g05.png" 229 217 "$OUT/G05.jpg"

# ---------------------------------------------------------------------------------------------------------------
# G06: flow chart of if-else (term "условен оператор if")
cat > "$WORK/g06.dot" <<EOF
digraph IfElse {
  graph [dpi=96, splines=false, bgcolor=white, pad=0.06, fontname="DejaVu Sans Bold", fontsize=13,
         label="Условен оператор if-else", labelloc=t];
  node [$DOTFONT, fontsize=11, style=filled, penwidth=1.5, fixedsize=true];
  edge [fontname="DejaVu Sans Bold", fontsize=12, penwidth=1.5, arrowsize=0.7];
  before [shape=box, label="оператор преди if", fillcolor="#eeeeee", color="#666666",
          pos="150,190!", width=1.8, height=0.3];
  cond [shape=diamond, label="условие", fillcolor="#fff2b3", color="#b08800",
        pos="150,135!", width=1.55, height=0.75];
  l1 [shape=point, width=0.01, pos="50,135!"];
  r1 [shape=point, width=0.01, pos="250,135!"];
  op1 [shape=box, label="оператор1", fillcolor="#d6f5d6", color="#1a7a1a", pos="50,85!", width=1.2, height=0.38];
  op2 [shape=box, label="оператор2", fillcolor="#fadcdc", color="#b02020", pos="250,85!", width=1.2, height=0.38];
  l2 [shape=point, width=0.01, pos="50,50!"];
  r2 [shape=point, width=0.01, pos="250,50!"];
  m  [shape=point, width=0.01, pos="150,50!"];
  after [shape=box, label="оператор след if", fillcolor="#eeeeee", color="#666666",
         pos="150,15!", width=1.8, height=0.3];
  before -> cond;
  cond -> l1 [arrowhead=none, label="да", fontcolor="#1a7a1a", color="#1a7a1a"];
  l1 -> op1 [color="#1a7a1a"];
  cond -> r1 [arrowhead=none, label="не", fontcolor="#b02020", color="#b02020"];
  r1 -> op2 [color="#b02020"];
  op1 -> l2 [arrowhead=none];
  op2 -> r2 [arrowhead=none];
  l2 -> m [arrowhead=none];
  r2 -> m [arrowhead=none];
  m -> after;
}
EOF
neato -n -Tpng "$WORK/g06.dot" -o "$WORK/g06.png"
fit "$WORK/g06.png" 413 305 "$OUT/G06.jpg"

# ---------------------------------------------------------------------------------------------------------------
# G11: flow chart of input checked until valid (the scheme of a solution that validates its input)
cat > "$WORK/g11.dot" <<EOF
digraph Input {
  graph [dpi=96, splines=false, bgcolor=white, pad=0.05, fontname="DejaVu Sans Bold", fontsize=11,
         label="Въвеждане с проверка", labelloc=t];
  node [$DOTFONT, fontsize=10, style=filled, penwidth=1.4, fixedsize=true];
  edge [fontname="DejaVu Sans Bold", fontsize=10, penwidth=1.4, arrowsize=0.6];
  in1 [shape=parallelogram, label="въведи x", fillcolor="#e8dcf5", color="#6a3d9a", pos="82,245!", width=1.3, height=0.32];
  j  [shape=point, width=0.01, pos="82,222!"];
  cond [shape=diamond, label="x < 2 || x > 6", fillcolor="#fff2b3", color="#b08800",
        pos="82,188!", width=1.75, height=0.72];
  msg [shape=parallelogram, label="„Невалидно!“", fillcolor="#fadcdc", color="#b02020", pos="82,132!", width=1.45, height=0.32];
  in2 [shape=parallelogram, label="въведи x", fillcolor="#e8dcf5", color="#6a3d9a", pos="82,92!", width=1.3, height=0.32];
  p1 [shape=point, width=0.01, pos="10,92!"];
  p2 [shape=point, width=0.01, pos="10,222!"];
  q1 [shape=point, width=0.01, pos="152,188!"];
  q2 [shape=point, width=0.01, pos="152,40!"];
  ok [shape=box, label="x е валидно", fillcolor="#d6f5d6", color="#1a7a1a", pos="82,40!", width=1.3, height=0.32];
  out [shape=box, label="обработка на x", fillcolor="#eeeeee", color="#666666", pos="82,8!", width=1.5, height=0.28];
  in1 -> j [arrowhead=none];
  j -> cond;
  cond -> msg [xlabel="да ", fontcolor="#1a7a1a", color="#1a7a1a"];
  msg -> in2;
  in2 -> p1 [arrowhead=none, color="#6a3d9a"];
  p1 -> p2 [arrowhead=none, color="#6a3d9a"];
  p2 -> j [color="#6a3d9a"];
  cond -> q1 [arrowhead=none, label="не", fontcolor="#b02020", color="#b02020"];
  q1 -> q2 [arrowhead=none, color="#b02020"];
  q2 -> ok [color="#b02020"];
  ok -> out;
}
EOF
neato -n -Tpng "$WORK/g11.dot" -o "$WORK/g11.png"
fit "$WORK/g11.png" 220 365 "$OUT/G11.jpg"

# ---------------------------------------------------------------------------------------------------------------
# G01: the blocks of a flow chart (term "блок-схема")
cat > "$WORK/g01.dot" <<EOF
digraph Blocks {
  graph [dpi=96, splines=false, bgcolor=white, pad=0.06, fontname="DejaVu Sans Bold", fontsize=13,
         label="Блокове на блок-схемата", labelloc=t];
  node [$DOTFONT, fontsize=11, style=filled, penwidth=1.5, fixedsize=true];
  edge [penwidth=1.5, arrowsize=0.8];
  b1 [shape=ellipse, label="начало", fillcolor="#d6f5d6", color="#1a7a1a", pos="55,190!", width=1.1, height=0.4];
  t1 [shape=plaintext, style="", label="начало или край\\l", fontsize=12, pos="211,190!", width=2.6, height=0.3];
  b2 [shape=parallelogram, label="въведи x", fillcolor="#e8dcf5", color="#6a3d9a", pos="55,145!", width=1.3, height=0.4];
  t2 [shape=plaintext, style="", label="вход или изход на данни\\l", fontsize=12, pos="211,145!", width=2.6, height=0.3];
  b3 [shape=box, label="s = s + x", fillcolor="#cfe8ff", color="#2060a0", pos="55,100!", width=1.1, height=0.4];
  t3 [shape=plaintext, style="", label="действие\\l", fontsize=12, pos="211,100!", width=2.6, height=0.3];
  b4 [shape=diamond, label="x != 0", fillcolor="#fff2b3", color="#b08800", pos="55,52!", width=1.3, height=0.62];
  t4 [shape=plaintext, style="", label="условие: изходи „да“ и „не“\\l", fontsize=12, pos="211,52!", width=2.6, height=0.3];
  a0 [shape=point, width=0.01, pos="25,10!"];
  a1 [shape=point, width=0.01, pos="85,10!"];
  t5 [shape=plaintext, style="", label="посока на изпълнението\\l", fontsize=12, pos="211,10!", width=2.6, height=0.3];
  a0 -> a1;
}
EOF
neato -n -Tpng "$WORK/g01.dot" -o "$WORK/g01.png"
fit "$WORK/g01.png" 391 310 "$OUT/G01.jpg"

# ---------------------------------------------------------------------------------------------------------------
# G02: the infinite loop (term "безкраен цикъл"): a circular arrow around while (true)
start 262 262 '#fffdf5'
# a circle of radius 78 around 131,118, opened between 235 and 310 degrees (clockwise from the x axis) by a
# wedge of the background colour
CMD+=(-fill none -stroke '#c03020' -strokewidth 9 -draw "circle 131,118 209,118")
CMD+=(-fill '#fffdf5' -stroke none -draw "polygon 131,118 56,12 97,-8 136,-12 175,-4 215,18")
# arrowhead at the end of the arc, pointing along it
poly '#c03020' "104,42 77,42 94,67"
ct 131 104 18 "$MONOB" '#202060' 'while (true)'
ct 131 134 13 "$SANS" '#202020' 'тяло на цикъла'
ct 131 222 13 "$BOLD" '#c03020' 'условието никога'
ct 131 242 13 "$BOLD" '#c03020' 'не става false'
finish_jpg G02.jpg

# ---------------------------------------------------------------------------------------------------------------
# G03: positional number system (term "бройна система"): 13 = 1101 in binary
start 606 168 '#ffffff'
ct 303 16 15 "$BOLD" '#202060' 'Позиционна бройна система: числото 13 в двоичен запис'
lt 18 72 30 "$BOLD" '#202020' '13 ='
for k in 0 1 2 3; do
    x0=$(( 120 + k * 78 ))
    box $x0 66 $(( x0 + 62 )) 114 '#cfe8ff' '#2060a0'
done
ct 151 90 30 "$MONOB" '#202060' '1'
ct 229 90 30 "$MONOB" '#202060' '1'
ct 307 90 30 "$MONOB" '#202060' '0'
ct 385 90 30 "$MONOB" '#202060' '1'
ct 151 50 14 "$SANS" '#805000' '2³ = 8'
ct 229 50 14 "$SANS" '#805000' '2² = 4'
ct 307 50 14 "$SANS" '#805000' '2¹ = 2'
ct 385 50 14 "$SANS" '#805000' '2⁰ = 1'
lt 440 72 18 "$SANS" '#202020' 'основа 2'
lt 440 96 13 "$SANS" '#606060' '(двоична система)'
ct 303 144 17 "$SANS" '#202020' '1·8 + 1·4 + 0·2 + 1·1 = 8 + 4 + 0 + 1 = 13'
finish_jpg G03.jpg

# ---------------------------------------------------------------------------------------------------------------
# G04: the digits of a number (term "цифри на число"): 4728 taken apart with % 10 and / 10
start 282 328 '#ffffff'
ct 141 18 15 "$BOLD" '#202060' 'Цифрите на числото 4728'
box 16 40 266 68 '#e0e0f0' '#404080'
ct 58 54 14 "$MONOB" '#202020' 'n'
ct 141 54 14 "$MONOB" '#c03020' 'n % 10'
ct 224 54 14 "$MONOB" '#2060a0' 'n / 10'
vals_n=(4728 472 47 4)
vals_d=(8 2 7 4)
vals_q=(472 47 4 0)
for i in 0 1 2 3; do
    y0=$(( 68 + i * 44 ))
    box 16 $y0 266 $(( y0 + 44 )) '#ffffff' '#404080'
    ct 58 $(( y0 + 22 )) 18 "$MONOB" '#202020' "${vals_n[$i]}"
    ct 141 $(( y0 + 22 )) 18 "$MONOB" '#c03020' "${vals_d[$i]}"
    ct 224 $(( y0 + 22 )) 18 "$MONOB" '#2060a0' "${vals_q[$i]}"
done
for i in 0 1 2; do
    # arrow from the quotient to n of the next row: the quotient is the new n
    y0=$(( 68 + i * 44 ))
    line 204 $(( y0 + 33 )) 88 $(( y0 + 53 )) '#2060a0' 1.5
    poly '#2060a0' "80,$(( y0 + 55 )) 88,$(( y0 + 48 )) 91,$(( y0 + 57 ))"
done
line 101 68 101 244 '#404080' 1.5
line 183 68 183 244 '#404080' 1.5
ct 141 264 14 "$SANS" '#202020' 'n = 0: край на цикъла'
ct 141 290 14 "$BOLD" '#c03020' 'цифрите отзад напред: 8, 2, 7, 4'
ct 141 314 10 "$MONO" '#404040' 'while (n > 0) { d = n % 10; n = n / 10; }'
finish_jpg G04.jpg

# ---------------------------------------------------------------------------------------------------------------
# G07: truth table of the logical operations (term "логически операции")
start 411 205 '#ffffff'
ct 205 14 14 "$BOLD" '#202060' 'Логически операции: таблица на истинност'
heads=('a' 'b' 'a && b' 'a || b' '!a')
rows=('false false false false true' 'false true false true true' 'true false false true false' 'true true true true false')
for c in 0 1 2 3 4; do
    x0=$(( 8 + c * 79 ))
    box $x0 30 $(( x0 + 79 )) 58 '#e0e0f0' '#404080'
    ct $(( x0 + 40 )) 44 14 "$MONOB" '#202020' "${heads[$c]}"
done
for r in 0 1 2 3; do
    read -r -a v <<< "${rows[$r]}"
    y0=$(( 58 + r * 36 ))
    for c in 0 1 2 3 4; do
        x0=$(( 8 + c * 79 ))
        if [[ ${v[$c]} == true ]]; then bg='#d6f5d6'; fg='#1a6a1a'; else bg='#fadcdc'; fg='#a02020'; fi
        box $x0 $y0 $(( x0 + 79 )) $(( y0 + 36 )) "$bg" '#404080'
        ct $(( x0 + 40 )) $(( y0 + 18 )) 14 "$MONO" "$fg" "${v[$c]}"
    done
done
finish_jpg G07.jpg

# ---------------------------------------------------------------------------------------------------------------
# G09 (also G10): Euclid's algorithm (term "алгоритъм на Евклид", the solution of task 2):
# the 84 x 36 rectangle covered by squares, and the table of the loop
start 364 370 '#ffffff'
ct 182 14 14 "$BOLD" '#202060' 'Алгоритъм на Евклид: НОД(84, 36) = 12'
# 4 pixels to a unit: the rectangle is 336 x 144
box 14 32 158 176 '#cfe8ff' '#2060a0'
box 158 32 302 176 '#cfe8ff' '#2060a0'
box 302 32 350 80 '#ffe0a0' '#b07000'
box 302 80 350 128 '#ffe0a0' '#b07000'
box 302 128 350 176 '#ffe0a0' '#b07000'
ct 86 104 20 "$BOLD" '#2060a0' '36 x 36'
ct 230 104 20 "$BOLD" '#2060a0' '36 x 36'
ct 326 56 12 "$BOLD" '#b07000' '12'
ct 326 104 12 "$BOLD" '#b07000' '12'
ct 326 152 12 "$BOLD" '#b07000' '12'
ct 182 188 12 "$SANS" '#404040' '84 = 2 · 36 + 12,   36 = 3 · 12 + 0'
th=('a' 'b' 'a % b')
tr=('84 36 12' '36 12 0' '12 0 НОД')
for c in 0 1 2; do
    x0=$(( 62 + c * 80 ))
    box $x0 202 $(( x0 + 80 )) 226 '#e0e0f0' '#404080'
    ct $(( x0 + 40 )) 214 13 "$MONOB" '#202020' "${th[$c]}"
done
for r in 0 1 2; do
    read -r -a v <<< "${tr[$r]}"
    y0=$(( 226 + r * 28 ))
    for c in 0 1 2; do
        x0=$(( 62 + c * 80 ))
        box $x0 $y0 $(( x0 + 80 )) $(( y0 + 28 )) '#ffffff' '#404080'
        if [[ ${v[$c]} == НОД ]]; then
            ct $(( x0 + 40 )) $(( y0 + 14 )) 12 "$BOLD" '#c03020' 'край'
        else
            ct $(( x0 + 40 )) $(( y0 + 14 )) 14 "$MONO" '#202020' "${v[$c]}"
        fi
    done
done
CMD+=(-fill none -stroke '#c03020' -strokewidth 2 -draw "ellipse 102,296 16,12 0,360")
ct 182 326 12 "$MONO" '#202060' 'while (b != 0)'
ct 182 344 12 "$MONO" '#202060' '{ r = a % b; a = b; b = r; }'
ct 182 362 11 "$SANS" '#404040' 'НОД е a, когато b стане 0'
finish_jpg G09.jpg

# ---------------------------------------------------------------------------------------------------------------
# G12: task 11, a number in another base by repeated division: 25 in binary
start 267 213 '#ffffff'
ct 133 13 13 "$BOLD" '#202060' 'Числото 25 в двоична система'
divs=('25 : 2 = 12' '12 : 2 = 6' '6 : 2 = 3' '3 : 2 = 1' '1 : 2 = 0')
rems=(1 0 0 1 1)
for i in 0 1 2 3 4; do
    y=$(( 40 + i * 28 ))
    lt 16 $(( y - 9 )) 14 "$MONO" '#202020' "${divs[$i]}"
    lt 132 $(( y - 8 )) 12 "$SANS" '#606060' 'остатък'
    box 196 $(( y - 11 )) 220 $(( y + 11 )) '#ffe0a0' '#b07000'
    ct 208 $y 15 "$MONOB" '#c03020' "${rems[$i]}"
done
# arrow upwards: the remainders are read from the last to the first
line 240 158 240 34 '#c03020' 2.5
poly '#c03020' "240,26 233,38 247,38"
ct 133 190 15 "$BOLD" '#202020' '25 = 11001 (основа 2)'
finish_jpg G12.jpg

# ---------------------------------------------------------------------------------------------------------------
# G13: palindromes (term "палиндром"): equal digits and letters joined by arcs
start 200 198 '#ffffff'
ct 100 13 13 "$BOLD" '#202060' 'Палиндроми'
digits=(1 2 3 2 1)
for i in 0 1 2 3 4; do
    ct $(( 28 + i * 36 )) 80 26 "$MONOB" '#202060' "${digits[$i]}"
done
CMD+=(-fill none -stroke '#c03020' -strokewidth 2 -draw "arc 28,34 172,90 180,360")
CMD+=(-fill none -stroke '#1a7a1a' -strokewidth 2 -draw "arc 64,46 136,82 180,360")
letters=(К А П А К)
for i in 0 1 2 3 4; do
    ct $(( 28 + i * 36 )) 130 26 "$BOLD" '#6a3d9a' "${letters[$i]}"
done
CMD+=(-fill none -stroke '#c03020' -strokewidth 2 -draw "arc 28,120 172,176 0,180")
CMD+=(-fill none -stroke '#1a7a1a' -strokewidth 2 -draw "arc 64,124 136,164 0,180")
ct 100 186 11 "$SANS" '#404040' 'еднакво отляво и отдясно'
finish_jpg G13.jpg

# ---------------------------------------------------------------------------------------------------------------
# G14: tracing a loop by hand (term "проследяване на програма")
start 180 222 '#ffffff'
ct 90 12 12 "$BOLD" '#202060' 'Трасировъчна таблица'
lt 10 26 11 "$MONO" '#202060' 's = 0; k = 1;'
lt 10 42 11 "$MONO" '#202060' 'while (k <= 3)'
lt 10 58 11 "$MONO" '#202060' '{ s = s + k; k++; }'
tth=('k' 's' 'k <= 3')
ttr=('1 0 true' '2 1 true' '3 3 true' '4 6 false')
cw=(44 44 72)
cx=(10 54 98)
for c in 0 1 2; do
    box ${cx[$c]} 80 $(( cx[c] + cw[c] )) 102 '#e0e0f0' '#404080'
    ct $(( cx[c] + cw[c] / 2 )) 91 12 "$MONOB" '#202020' "${tth[$c]}"
done
for r in 0 1 2 3; do
    read -r -a v <<< "${ttr[$r]}"
    y0=$(( 102 + r * 24 ))
    for c in 0 1 2; do
        fg='#202020'
        if [[ ${v[$c]} == false ]]; then fg='#c03020'; fi
        if [[ ${v[$c]} == true ]]; then fg='#1a7a1a'; fi
        box ${cx[$c]} $y0 $(( cx[c] + cw[c] )) $(( y0 + 24 )) '#ffffff' '#404080'
        ct $(( cx[c] + cw[c] / 2 )) $(( y0 + 12 )) 12 "$MONO" "$fg" "${v[$c]}"
    done
done
ct 90 206 11 "$SANS" '#404040' 'край: s = 6, k = 4'
finish_jpg G14.jpg

# ---------------------------------------------------------------------------------------------------------------
# W02: the sponsor's picture (authors menu): a place for an advertisement
sponsor_picture W02.jpg

# ---------------------------------------------------------------------------------------------------------------
# G15: the remainder of a division (term "остатък при деление"): 17 = 5 . 3 + 2, as a Windows BMP with
# 4 bits per pixel (16 colours). Seventeen dots: three groups of five and two left over.
start 295 106 '#ffffff'
x=8
for g in 0 1 2; do
    box $(( x - 3 )) 8 $(( x + 5 * 15 - 3 )) 28 '#d8e8ff' '#2050a0'
    for d in 0 1 2 3 4; do
        CMD+=(-fill '#2050a0' -stroke none -draw "circle $(( x + 6 )),18 $(( x + 11 )),18")
        x=$(( x + 15 ))
    done
    x=$(( x + 6 ))
done
for d in 0 1; do
    CMD+=(-fill '#d02020' -stroke none -draw "circle $(( x + 6 )),18 $(( x + 11 )),18")
    x=$(( x + 15 ))
done
lt 8 38 14 "$MONOB" '#2050a0' '17 / 5 = 3'
lt 122 39 12 "$SANS" '#202020' 'частно: 3 групи по 5'
lt 8 60 14 "$MONOB" '#d02020' '17 % 5 = 2'
lt 122 61 12 "$SANS" '#202020' 'остатък: 2'
lt 8 83 14 "$MONOB" '#202020' '17 = 5 · 3 + 2'
CMD+=(+dither -colors 16 -type Palette -compress None "BMP3:$OUT/G15.bmp")
"${CMD[@]}"

# ---------------------------------------------------------------------------------------------------------------
# Check what was made: sizes, formats and the depth of the BMP
check_picture G01.jpg 391 310
check_picture G02.jpg 262 262
check_picture G03.jpg 606 168
check_picture G04.jpg 282 328
check_picture G05.jpg 229 217
check_picture G06.jpg 413 305
check_picture G07.jpg 411 205
check_picture G08.jpg 296 305
check_picture G09.jpg 364 370
check_picture G11.jpg 220 365
check_picture G12.jpg 267 213
check_picture G13.jpg 200 198
check_picture G14.jpg 180 222
check_picture G15.bmp 295 106
check_picture W02.jpg 181 194
# bits per pixel of the BMP: the 16-bit field at byte offset 28 of the file
bpp=$(od -An -tu2 -j28 -N2 "$OUT/G15.bmp" | tr -d ' ')
if [[ "$bpp" != 4 ]]; then
    echo "make_images: G15.bmp has $bpp bits per pixel, expected 4" >&2
    exit 1
fi
echo "make_images: all pictures made in $OUT"
