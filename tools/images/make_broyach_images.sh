#!/bin/bash
# Makes the pictures of the lesson "Цикъл с брояч for" in lessons/broyach/images.
# Needs Graphviz (neato), ImageMagick 6 (convert, identify) and the DejaVu fonts. The images it makes are kept
# in the repository, so building the program never needs these tools; run this script again after changing it.
# Each picture's text alternative is in lessons/broyach/broyach.md, beside the place that shows it: change both
# together.
set -euo pipefail

OUT="$(cd "$(dirname "$0")/../../lessons/broyach/images" && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# shellcheck source=tools/images/draw.sh
source "$(dirname "$0")/draw.sh"

# arc CX CY RX RY FROM TO COLOUR WIDTH: an arc of the ellipse with radii RX, RY around CX,CY, from angle FROM to
# TO (degrees, clockwise from the x axis, since y grows downwards), drawn as 32 short lines (a polyline of a
# thick stroke comes out closed by its chord in ImageMagick 6)
arc() {
    local lines
    lines=$(awk -v cx="$1" -v cy="$2" -v rx="$3" -v ry="$4" -v a0="$5" -v a1="$6" 'BEGIN {
        for (k = 0; k <= 32; k++) { a = (a0 + (a1 - a0) * k / 32) * 3.14159265 / 180;
            x = cx + rx * cos(a); y = cy + ry * sin(a);
            if (k > 0) printf "line %.1f,%.1f %.1f,%.1f ", px, py, x, y; px = x; py = y } }')
    CMD+=(-fill none -stroke "$7" -strokewidth "$8" -draw "stroke-linecap round $lines")
}
# arrow X0 Y0 X1 Y1 COLOUR: a line with an arrowhead at X1,Y1, for horizontal or vertical lines only
arrow() {
    line "$1" "$2" "$3" "$4" "$5" 1.8
    if (( $2 == $4 )); then
        if (( $3 > $1 )); then poly "$5" "$3,$4 $(( $3 - 8 )),$(( $4 - 4 )) $(( $3 - 8 )),$(( $4 + 4 ))"
        else poly "$5" "$3,$4 $(( $3 + 8 )),$(( $4 - 4 )) $(( $3 + 8 )),$(( $4 + 4 ))"; fi
    else
        if (( $4 > $2 )); then poly "$5" "$3,$4 $(( $3 - 4 )),$(( $4 - 8 )) $(( $3 + 4 )),$(( $4 - 8 ))"
        else poly "$5" "$3,$4 $(( $3 - 4 )),$(( $4 + 8 )) $(( $3 + 4 )),$(( $4 + 8 ))"; fi
    fi
}

# ---------------------------------------------------------------------------------------------------------------
# B01: the three parts of the header of a for loop (the topic; term "управляваща променлива")
start 520 170 '#ffffff'
ct 260 16 15 "$BOLD" '#202060' 'Трите части на заглавието на цикъла for'
# DejaVu Sans Mono at 22 points advances 13 pixels a character: each part of the header is written on its own
# from x = 78, at 78 + 13 x (its first character), so that it stands in its box.
box 139 48 264 84 '#dff0ff' '#2060a0'
box 282 48 368 84 '#fff2b3' '#b08800'
box 386 48 433 84 '#d6f5d6' '#1a7a1a'
lt 78 52 22 "$MONOB" '#202020' 'for ('
lt 143 52 22 "$MONOB" '#202020' 'int i = 1'
lt 260 52 22 "$MONOB" '#202020' ';'
lt 286 52 22 "$MONOB" '#202020' 'i <= n'
lt 364 52 22 "$MONOB" '#202020' ';'
lt 390 52 22 "$MONOB" '#202020' 'i++'
lt 429 52 22 "$MONOB" '#202020' ')'
line 201 84 110 106 '#2060a0' 1.5
line 325 84 280 106 '#b08800' 1.5
line 410 84 440 106 '#1a7a1a' 1.5
ct 110 116 14 "$BOLD" '#2060a0' 'инициализация'
ct 110 134 11 "$SANS" '#404040' 'веднъж, преди цикъла'
ct 280 116 14 "$BOLD" '#906000' 'условие'
ct 280 134 11 "$SANS" '#404040' 'преди всяко повторение'
ct 440 116 14 "$BOLD" '#1a7a1a' 'промяна'
ct 440 134 11 "$SANS" '#404040' 'след всяко повторение'
ct 260 158 12 "$SANS" '#606060' 'брояч i: начална стойност 1, докато i <= n, стъпка +1'
finish_jpg B01.jpg

# ---------------------------------------------------------------------------------------------------------------
# B02: flow chart of the for loop (plan entry 2, term "цикъл for")
cat > "$WORK/b02.dot" <<EOF
digraph For {
  graph [dpi=96, splines=false, bgcolor=white, pad=0.06, fontname="DejaVu Sans Bold", fontsize=13,
         label="Цикъл for", labelloc=t];
  node [$DOTFONT, fontsize=11, style=filled, penwidth=1.5, fixedsize=true];
  edge [fontname="DejaVu Sans Bold", fontsize=12, penwidth=1.5, arrowsize=0.7];
  init [shape=box, label="инициализация\\nint i = 1", fillcolor="#dff0ff", color="#2060a0",
        pos="120,262!", width=1.75, height=0.48];
  j  [shape=point, width=0.01, pos="120,226!"];
  cond [shape=diamond, label="i <= n", fillcolor="#fff2b3", color="#b08800",
        pos="120,190!", width=1.45, height=0.7];
  body [shape=box, label="тяло на цикъла", fillcolor="#cfe8ff", color="#2060a0",
        pos="120,128!", width=1.65, height=0.4];
  step [shape=box, label="промяна: i++", fillcolor="#d6f5d6", color="#1a7a1a",
        pos="120,80!", width=1.45, height=0.36];
  p1 [shape=point, width=0.01, pos="18,80!"];
  p2 [shape=point, width=0.01, pos="18,226!"];
  q1 [shape=point, width=0.01, pos="222,190!"];
  q2 [shape=point, width=0.01, pos="222,22!"];
  after [shape=box, label="оператор след цикъла", fillcolor="#eeeeee", color="#666666",
         pos="120,22!", width=2.0, height=0.3];
  init -> j [arrowhead=none];
  j -> cond;
  cond -> body [xlabel="да ", fontcolor="#1a7a1a", color="#1a7a1a"];
  body -> step;
  step -> p1 [arrowhead=none, color="#1a7a1a"];
  p1 -> p2 [arrowhead=none, color="#1a7a1a"];
  p2 -> j [color="#1a7a1a"];
  cond -> q1 [arrowhead=none, label="не", fontcolor="#b02020", color="#b02020"];
  q1 -> q2 [arrowhead=none, color="#b02020"];
  q2 -> after [color="#b02020"];
}
EOF
neato -n -Tpng "$WORK/b02.dot" -o "$WORK/b02.png"
fit "$WORK/b02.png" 300 330 "$OUT/B02.jpg"

# ---------------------------------------------------------------------------------------------------------------
# B03: the counter as a path with numbered stops (plan entry 1, term "брояч")
start 520 170 '#ffffff'
ct 260 16 15 "$BOLD" '#202060' 'Брояч: for (int i = 1; i <= 10; i++)'
for k in 1 2 3 4 5 6 7 8 9 10; do
    x=$(( 20 + (k - 1) * 44 ))
    CMD+=(-fill '#cfe8ff' -stroke '#2060a0' -strokewidth 2 -draw "circle $(( x + 15 )),80 $(( x + 15 )),64")
    ct $(( x + 15 )) 80 14 "$MONOB" '#202060' "$k"
    if (( k < 10 )); then
        arrow $(( x + 31 )) 80 $(( x + 43 )) 80 '#1a7a1a'
    fi
done
arrow 447 80 459 80 '#b02020'
CMD+=(-fill '#fadcdc' -stroke '#b02020' -strokewidth 2 -draw "circle 477,80 477,64")
ct 477 80 14 "$MONOB" '#b02020' '11'
ct 35 44 12 "$SANS" '#2060a0' 'начало'
ct 81 44 12 "$BOLD" '#1a7a1a' '+1'
ct 125 44 12 "$BOLD" '#1a7a1a' '+1'
ct 170 44 12 "$SANS" '#1a7a1a' 'стъпка'
ct 431 44 12 "$SANS" '#2060a0' 'край'
ct 477 44 12 "$SANS" '#b02020' 'стоп'
ct 260 118 13 "$SANS" '#202020' 'i = 1, 2, ..., 10: условието е вярно, тялото се изпълнява'
ct 260 140 13 "$SANS" '#b02020' 'i = 11: условието i <= 10 е невярно, цикълът свършва'
ct 260 160 12 "$SANS" '#606060' 'повторения: 10 - 1 + 1 = 10'
finish_jpg B03.jpg

# ---------------------------------------------------------------------------------------------------------------
# B04: tracing the sum 1 + 2 + ... + 5 (term "проследяване на програма")
start 260 250 '#ffffff'
ct 130 12 12 "$BOLD" '#202060' 'Трасировъчна таблица'
lt 12 26 11 "$MONO" '#202060' 's = 0;'
lt 12 42 11 "$MONO" '#202060' 'for (int i = 1; i <= 5; i++)'
lt 40 58 11 "$MONO" '#202060' 's = s + i;'
tth=('i' 's' 'i <= 5')
ttr=('1 0 true' '2 1 true' '3 3 true' '4 6 true' '5 10 true' '6 15 false')
cw=(56 56 96)
cx=(26 82 138)
for c in 0 1 2; do
    box ${cx[$c]} 78 $(( cx[c] + cw[c] )) 100 '#e0e0f0' '#404080'
    ct $(( cx[c] + cw[c] / 2 )) 89 12 "$MONOB" '#202020' "${tth[$c]}"
done
for r in 0 1 2 3 4 5; do
    read -r -a v <<< "${ttr[$r]}"
    y0=$(( 100 + r * 22 ))
    for c in 0 1 2; do
        fg='#202020'
        if [[ ${v[$c]} == false ]]; then fg='#c03020'; fi
        if [[ ${v[$c]} == true ]]; then fg='#1a7a1a'; fi
        box ${cx[$c]} $y0 $(( cx[c] + cw[c] )) $(( y0 + 22 )) '#ffffff' '#404080'
        ct $(( cx[c] + cw[c] / 2 )) $(( y0 + 11 )) 12 "$MONO" "$fg" "${v[$c]}"
    done
done
ct 130 240 10 "$SANS" '#404040' 'тялото: 5 пъти, условието: 6 пъти, s = 15'
finish_jpg B04.jpg

# ---------------------------------------------------------------------------------------------------------------
# B05: Gauss's pairs, 1 + 2 + ... + 100 = 50 . 101 (term "Карл Фридрих Гаус", task 1)
start 440 230 '#ffffff'
ct 220 16 15 "$BOLD" '#202060' 'Сумата на Гаус: 1 + 2 + ... + 100'
tops=(1 2 3 '...' 49 50)
bots=(100 99 98 '...' 52 51)
for c in 0 1 2 3 4 5; do
    x=$(( 50 + c * 68 ))
    if [[ ${tops[$c]} == '...' ]]; then
        ct $x 64 18 "$BOLD" '#606060' '...'
        ct $x 124 18 "$BOLD" '#606060' '...'
        continue
    fi
    box $(( x - 26 )) 46 $(( x + 26 )) 82 '#cfe8ff' '#2060a0'
    ct $x 64 18 "$MONOB" '#202060' "${tops[$c]}"
    box $(( x - 26 )) 106 $(( x + 26 )) 142 '#ffe0a0' '#b07000'
    ct $x 124 18 "$MONOB" '#805000' "${bots[$c]}"
    line $x 82 $x 106 '#1a7a1a' 2
    ct $x 160 13 "$BOLD" '#1a7a1a' '101'
done
ct 220 186 15 "$BOLD" '#202020' '50 двойки по 101: 50 · 101 = 5050'
ct 220 212 14 "$SANS" '#404040' '1 + 2 + ... + n = n(n + 1) / 2'
finish_jpg B05.jpg

# ---------------------------------------------------------------------------------------------------------------
# B06: the multiplication table, row i and column j (term "вложени цикли", task 2)
start 330 330 '#ffffff'
ct 165 12 13 "$BOLD" '#202060' 'Таблица за умножение: ред i, колона j'
# 11 x 11 cells of 25 pixels from 28,24: the headers, then the products
for r in 0 1 2 3 4 5 6 7 8 9 10; do
    for c in 0 1 2 3 4 5 6 7 8 9 10; do
        x0=$(( 28 + c * 25 )) y0=$(( 24 + r * 25 ))
        if (( r == 0 && c == 0 )); then
            box $x0 $y0 $(( x0 + 25 )) $(( y0 + 25 )) '#e0e0f0' '#404080'
            ct $(( x0 + 12 )) $(( y0 + 12 )) 12 "$SANS" '#404040' '·'
            continue
        fi
        if (( r == 0 || c == 0 )); then
            box $x0 $y0 $(( x0 + 25 )) $(( y0 + 25 )) '#e0e0f0' '#404080'
            ct $(( x0 + 12 )) $(( y0 + 12 )) 12 "$MONOB" '#202060' "$(( r + c ))"
            continue
        fi
        bg='#ffffff' fg='#404040' font=$MONO
        if (( r == 3 || c == 7 )); then bg='#fff2b3'; fi
        if (( r == 3 && c == 7 )); then bg='#f0a020'; fg='#202020'; font=$MONOB; fi
        box $x0 $y0 $(( x0 + 25 )) $(( y0 + 25 )) "$bg" '#a0a0c0'
        ct $(( x0 + 12 )) $(( y0 + 12 )) 11 "$font" "$fg" "$(( r * c ))"
    done
done
ct 165 315 13 "$SANS" '#202020' 'i = 3, j = 7: клетката i · j = 21'
finish_jpg B06.jpg

# ---------------------------------------------------------------------------------------------------------------
# B07: a triangle of stars made by two nested loops (task 9)
start 300 250 '#ffffff'
ct 150 14 14 "$BOLD" '#202060' 'Триъгълник от звездички, n = 5'
for i in 1 2 3 4 5; do
    y=$(( 28 + (i - 1) * 24 ))
    lt 14 $(( y + 2 )) 13 "$MONO" '#606060' "i = $i"
    stars=''
    for (( j = 1; j <= i; j++ )); do stars+='*'; done
    lt 72 $y 20 "$MONOB" '#b07000' "$stars"
    lt 150 $(( y + 2 )) 13 "$SANS" '#2060a0' "j = 1..$i"
done
lt 14 148 12 "$MONO" '#202060' 'for (int i = 1; i <= n; i++)'
lt 14 164 12 "$MONO" '#202060' '{'
lt 43 180 12 "$MONO" '#202060' 'for (int j = 1; j <= i; j++)'
lt 72 196 12 "$MONO" '#202060' 'cout << "*";'
lt 43 212 12 "$MONO" '#202060' 'cout << endl;'
lt 14 228 12 "$MONO" '#202060' '}'
finish_jpg B07.jpg

# ---------------------------------------------------------------------------------------------------------------
# B08: the sieve of Eratosthenes up to 100 (term "просто число", task 13)
start 330 330 '#ffffff'
ct 165 12 12 "$BOLD" '#202060' 'Решето на Ератостен: прости числа до 100'
for n in $(seq 1 100); do
    r=$(( (n - 1) / 10 )) c=$(( (n - 1) % 10 ))
    x0=$(( 15 + c * 30 )) y0=$(( 26 + r * 28 ))
    prime=1
    if (( n < 2 )); then prime=0; fi
    for (( d = 2; d * d <= n; d++ )); do
        if (( n % d == 0 )); then prime=0; break; fi
    done
    if (( prime )); then
        box $x0 $y0 $(( x0 + 30 )) $(( y0 + 28 )) '#b8ecb8' '#a0a0c0'
        ct $(( x0 + 15 )) $(( y0 + 14 )) 13 "$MONOB" '#105010' "$n"
    else
        box $x0 $y0 $(( x0 + 30 )) $(( y0 + 28 )) '#f4f4f4' '#a0a0c0'
        ct $(( x0 + 15 )) $(( y0 + 14 )) 12 "$MONO" '#909090' "$n"
        if (( n > 1 )); then line $(( x0 + 5 )) $(( y0 + 22 )) $(( x0 + 25 )) $(( y0 + 6 )) '#c05050' 1.2; fi
    fi
done
ct 165 318 11 "$SANS" '#202020' '25 прости числа; кратните на 2, 3, 5 и 7 са задраскани'
finish_jpg B08.jpg

# ---------------------------------------------------------------------------------------------------------------
# B09: how fast n! grows, and where it leaves int and long long (term "факториел", task 4)
start 330 330 '#ffffff'
ct 165 14 14 "$BOLD" '#202060' 'Факториел: n! = 1 · 2 · ... · n'
fn=(1 2 3 5 10 12 13 15 20)
fv=(1 2 6 120 3628800 479001600 6227020800 1307674368000 2432902008176640000)
box 20 30 70 54 '#e0e0f0' '#404080'
box 70 30 310 54 '#e0e0f0' '#404080'
ct 45 42 13 "$MONOB" '#202020' 'n'
ct 190 42 13 "$MONOB" '#202020' 'n!'
for r in 0 1 2 3 4 5 6 7 8; do
    y0=$(( 54 + r * 24 ))
    bg='#ffffff'
    if (( r >= 6 )); then bg='#fff2e0'; fi
    box 20 $y0 70 $(( y0 + 24 )) "$bg" '#404080'
    box 70 $y0 310 $(( y0 + 24 )) "$bg" '#404080'
    ct 45 $(( y0 + 12 )) 13 "$MONO" '#202020' "${fn[$r]}"
    lt 80 $(( y0 + 4 )) 13 "$MONO" '#202060' "${fv[$r]}"
done
# the limit of int lies between 12! and 13!
line 12 198 318 198 '#c03020' 3
ct 165 292 11 "$BOLD" '#c03020' 'червената линия: границата на int, 2147483647'
ct 165 314 12 "$SANS" '#805000' 'от 13! нататък: само long long (до 20!)'
finish_jpg B09.jpg

# ---------------------------------------------------------------------------------------------------------------
# B10: the divisors of 36 in pairs (term "делител", task 7)
start 380 220 '#ffffff'
ct 190 14 14 "$BOLD" '#202060' 'Делителите на 36 по двойки'
divs=(1 2 3 4 6 9 12 18 36)
for k in 0 1 2 3 4 5 6 7 8; do
    x=$(( 30 + k * 40 ))
    box $(( x - 16 )) 106 $(( x + 16 )) 136 '#cfe8ff' '#2060a0'
    ct $x 121 15 "$MONOB" '#202060' "${divs[$k]}"
done
# half ellipses above the row join d and 36 / d
arc 190 104 160 72 180 360 '#c03020' 2
arc 190 104 120 56 180 360 '#1a7a1a' 2
arc 190 104 80 40 180 360 '#2060a0' 2
arc 190 104 40 24 180 360 '#b07000' 2
CMD+=(-fill none -stroke '#6a3d9a' -strokewidth 2 -draw "ellipse 190,121 22,20 0,360")
ct 190 158 13 "$SANS" '#202020' '1 · 36 = 2 · 18 = 3 · 12 = 4 · 9 = 6 · 6 = 36'
ct 190 182 13 "$SANS" '#404040' 'на всеки делител d <= 6 отговаря делителят 36 / d'
ct 190 204 13 "$BOLD" '#202020' '9 делителя'
finish_jpg B10.jpg

# ---------------------------------------------------------------------------------------------------------------
# B11: squares with the Fibonacci numbers as sides, and the spiral through them (term "редица на Фибоначи",
# task 8). Unit 18 pixels; the squares 1, 1, 2, 3, 5, 8 fill a 13 x 8 rectangle from 83,40.
start 400 260 '#ffffff'
ct 200 16 14 "$BOLD" '#202060' 'Числата на Фибоначи: 1, 1, 2, 3, 5, 8, 13, ...'
U=18 OX=83 OY=40
sq=('3 5 1 #fadcdc' '4 5 1 #fadcdc' '3 6 2 #ffe0a0' '0 5 3 #fff2b3' '0 0 5 #d6f5d6' '5 0 8 #cfe8ff')
for s in "${sq[@]}"; do
    read -r x y n colour <<< "$s"
    box $(( OX + x * U )) $(( OY + y * U )) $(( OX + (x + n) * U )) $(( OY + (y + n) * U )) "$colour" '#404080'
    size=$(( 9 + n * 3 ))
    ct $(( OX + x * U + n * U / 2 )) $(( OY + y * U + n * U / 2 )) $size "$BOLD" '#404040' "$n"
done
# a quarter circle in each square, each ending where the next begins: centre (in units), radius, angles
spiral=("4 6 1 180 270" "4 6 1 270 360" "3 6 2 0 90" "3 5 3 90 180" "5 5 5 180 270" "5 8 8 270 360")
for a in "${spiral[@]}"; do
    read -r x y r a0 a1 <<< "$a"
    arc $(( OX + x * U )) $(( OY + y * U )) $(( r * U )) $(( r * U )) "$a0" "$a1" '#c03020' 3
done
ct 200 210 13 "$SANS" '#202020' 'всяко число е сбор на двете преди него: 5 + 8 = 13'
ct 200 234 12 "$MONO" '#202060' 'c = a + b;  a = b;  b = c;'
finish_jpg B11.jpg

# ---------------------------------------------------------------------------------------------------------------
# B12: the 3, 4, 5 triangle with the squares on its sides (term "Питагорови тройки", task 14).
# Unit 24 pixels; the right angle at A = 117,200, leg 4 along x, leg 3 up, the square on the hypotenuse
# outwards.
start 330 330 '#ffffff'
ct 165 14 14 "$BOLD" '#202060' 'Питагорова тройка 3, 4, 5'
U=24 AX=117 AY=200
BX=$(( AX + 4 * U )) CY=$(( AY - 3 * U ))
# square on the leg of 4, below it
box $AX $AY $BX $(( AY + 4 * U )) '#cfe8ff' '#2060a0'
for k in 1 2 3; do
    line $(( AX + k * U )) $AY $(( AX + k * U )) $(( AY + 4 * U )) '#80a8d0' 1
    line $AX $(( AY + k * U )) $BX $(( AY + k * U )) '#80a8d0' 1
done
# square on the leg of 3, to the left
box $(( AX - 3 * U )) $CY $AX $AY '#d6f5d6' '#1a7a1a'
for k in 1 2; do
    line $(( AX - k * U )) $CY $(( AX - k * U )) $AY '#90c890' 1
    line $(( AX - 3 * U )) $(( CY + k * U )) $AX $(( CY + k * U )) '#90c890' 1
done
# square on the hypotenuse: B, C, C + (72, -96), B + (72, -96); its grid in steps of (0.8, 0.6) and (0.6, -0.8)
poly '#ffe0a0' "$BX,$AY $AX,$CY $(( AX + 72 )),$(( CY - 96 )) $(( BX + 72 )),$(( AY - 96 ))"
for k in 1 2 3 4; do
    # lines parallel to the hypotenuse, k units outwards
    line $(( BX + k * 72 / 5 )) $(( AY - k * 96 / 5 )) $(( AX + k * 72 / 5 )) $(( CY - k * 96 / 5 )) '#d0a060' 1
    # lines across, k units from B towards C
    line $(( BX - k * 96 / 5 )) $(( AY - k * 72 / 5 )) $(( BX - k * 96 / 5 + 72 )) $(( AY - k * 72 / 5 - 96 )) '#d0a060' 1
done
CMD+=(-fill none -stroke '#b07000' -strokewidth 1.5
      -draw "polygon $BX,$AY $AX,$CY $(( AX + 72 )),$(( CY - 96 )) $(( BX + 72 )),$(( AY - 96 ))")
# the triangle itself
CMD+=(-fill '#ffffff' -stroke '#202020' -strokewidth 2.5 -draw "polygon $AX,$AY $BX,$AY $AX,$CY")
box $AX $(( AY - 10 )) $(( AX + 10 )) $AY none '#202020'
ct $(( AX + 2 * U )) $(( AY + 2 * U )) 20 "$BOLD" '#2060a0' '16'
ct $(( AX - 3 * U / 2 )) $(( AY - 3 * U / 2 )) 18 "$BOLD" '#1a7a1a' '9'
ct $(( AX + 84 )) $(( AY - 110 )) 22 "$BOLD" '#b07000' '25'
ct $(( AX + 34 )) $(( AY - 22 )) 14 "$BOLD" '#202020' '5'
ct $(( AX + 2 * U )) $(( AY - 10 )) 12 "$BOLD" '#202020' '4'
ct $(( AX + 8 )) $(( AY - 3 * U / 2 )) 12 "$BOLD" '#202020' '3'
ct 165 314 14 "$BOLD" '#202020' '3 · 3 + 4 · 4 = 5 · 5:  9 + 16 = 25'
finish_jpg B12.jpg

# ---------------------------------------------------------------------------------------------------------------
# B13: the sums of Leibniz's series jumping over and under pi (term "Готфрид Вилхелм Лайбниц", task 15).
# n = 1..20 along x (20 pixels a step from x = 40), the value 2.6..4.1 along y (140 pixels a unit, 4.1 at y = 36).
start 440 260 '#ffffff'
ct 220 14 13 "$BOLD" '#202060' 'Редът на Лайбниц: 4 · (1 - 1/3 + 1/5 - 1/7 + ...)'
points=$(awk 'BEGIN { s = 0; sign = 1; for (i = 0; i < 20; i++) { s += sign / (2 * i + 1); sign = -sign;
    printf "%d,%d ", 40 + (i + 1) * 18, 36 + (4.1 - 4 * s) * 140 } }')
piy=$(awk 'BEGIN { printf "%d", 36 + (4.1 - 3.14159265) * 140 }')
line 40 36 40 246 '#404040' 1.5
line 40 246 420 246 '#404040' 1.5
for v in 3 4; do
    y=$(awk -v v=$v 'BEGIN { printf "%d", 36 + (4.1 - v) * 140 }')
    line 36 $y 44 $y '#404040' 1.5
    ct 24 $y 12 "$SANS" '#404040' "$v"
done
CMD+=(-fill none -stroke '#1a7a1a' -strokewidth 1.5 -draw "stroke-dasharray 6 4 line 40,$piy 420,$piy")
lt 236 40 12 "$BOLD" '#1a7a1a' 'пунктирът: π = 3,14159...'
CMD+=(-fill none -stroke '#2060a0' -strokewidth 1.5 -draw "polyline $points")
for p in $points; do
    CMD+=(-fill '#c03020' -stroke none -draw "circle ${p%,*},${p#*,} $(( ${p%,*} + 3 )),${p#*,}")
done
lt 66 44 12 "$MONO" '#c03020' '4'
lt 84 232 12 "$MONO" '#c03020' '2,67'
lt 100 106 12 "$MONO" '#c03020' '3,47'
ct 300 226 12 "$SANS" '#404040' 'броят на членовете n = 1, 2, ..., 20'
finish_jpg B13.jpg

# ---------------------------------------------------------------------------------------------------------------
# B14: the largest and the smallest number so far (term "най-голяма и най-малка стойност", task 6)
start 440 200 '#ffffff'
ct 220 14 14 "$BOLD" '#202060' 'Най-голямото и най-малкото досега'
xs=(4 -2 9 0 9 3)
mx=(4 4 9 9 9 9)
mn=(4 -2 -2 -2 -2 -2)
lt 12 44 13 "$BOLD" '#404040' 'i'
lt 12 74 13 "$BOLD" '#202020' 'x'
lt 12 114 13 "$BOLD" '#c03020' 'max'
lt 12 150 13 "$BOLD" '#2060a0' 'min'
for k in 0 1 2 3 4 5; do
    x=$(( 100 + k * 56 ))
    ct $x 52 13 "$MONO" '#404040' "$(( k + 1 ))"
    box $(( x - 22 )) 66 $(( x + 22 )) 94 '#eeeeee' '#606060'
    ct $x 80 15 "$MONOB" '#202020' "${xs[$k]}"
    bg='#ffffff'
    if (( k == 0 || mx[k] != mx[k - 1] )); then bg='#fadcdc'; fi
    box $(( x - 22 )) 106 $(( x + 22 )) 132 "$bg" '#c03020'
    ct $x 119 14 "$MONO" '#c03020' "${mx[$k]}"
    bg='#ffffff'
    if (( k == 0 || mn[k] != mn[k - 1] )); then bg='#dff0ff'; fi
    box $(( x - 22 )) 142 $(( x + 22 )) 168 "$bg" '#2060a0'
    ct $x 155 14 "$MONO" '#2060a0' "${mn[$k]}"
done
ct 220 188 12 "$SANS" '#404040' 'най-голямото е 9, за първи път на място 3; най-малкото е -2'
finish_jpg B14.jpg

# ---------------------------------------------------------------------------------------------------------------
# W02: the sponsor's picture (authors menu)
sponsor_picture W02.jpg

# ---------------------------------------------------------------------------------------------------------------
check_picture B01.jpg 520 170
check_picture B02.jpg 300 330
check_picture B03.jpg 520 170
check_picture B04.jpg 260 250
check_picture B05.jpg 440 230
check_picture B06.jpg 330 330
check_picture B07.jpg 300 250
check_picture B08.jpg 330 330
check_picture B09.jpg 330 330
check_picture B10.jpg 380 220
check_picture B11.jpg 400 260
check_picture B12.jpg 330 330
check_picture B13.jpg 440 260
check_picture B14.jpg 440 200
check_picture W02.jpg 181 194
echo "make_broyach_images: all pictures made in $OUT"
