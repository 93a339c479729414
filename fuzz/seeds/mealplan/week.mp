MealPlan200
Week
1996
3
7
2
02
3
Leek Soup
SOUPS.KWB
1
0

1
Lunch
LUNCH.MU
0
0

1
1996
3
8
0
01
1
