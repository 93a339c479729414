ShoppingList100
Weekend
2
7

2
cup
Milk
Dairy

Pancakes
X
1
lb
Apples
Produce


