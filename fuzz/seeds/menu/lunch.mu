Menu100
Sunday Lunch
04
2
Leek Soup
SOUPS.KWB
1
0

0
Milk

2
1.5
cup
1
