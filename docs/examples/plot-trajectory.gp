set terminal pngcairo size 640,420
set output 'four.png'
set datafile separator ','
set xlabel 'x'
set ylabel 'z'
set size ratio -1
set key outside
plot for [t=1:4] sprintf("< awk -F, '$2==%d' four.csv", t) using 3:5 with lines title sprintf('taon %d', t)
