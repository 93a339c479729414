ShoppingList100
Basic Shopping List
76
7


1
gal
Milk
Dairy



1
dz
Eggs
Dairy



1
lb
Butter
Dairy



1
lb
Cheddar cheese
Dairy



1
qt
Plain yogurt
Dairy



1
pt
Half-and-half
Dairy



1
pt
Sour cream
Dairy



8
oz
Cream cheese
Dairy



1
loaf
Bread
Bakery



1
pkg
Tortillas
Bakery



1
pkg
Bagels
Bakery



2
lb
Bananas
Produce



3
lb
Apples
Produce



1
bag
Oranges
Produce



2

Lemons
Produce



1
head
Lettuce
Produce



1
lb
Carrots
Produce



1
bunch
Celery
Produce



3
lb
Onions
Produce



1
head
Garlic
Produce



5
lb
Potatoes
Produce



2
lb
Tomatoes
Produce



1
bag
Salad greens
Produce



1
bunch
Parsley
Produce



1
lb
Coffee
Beverages



1
box
Tea bags
Beverages



1
bottle
Orange juice
Beverages



1
lb
Chicken breasts
Poultry



1
lb
Ground beef
Meat



1
lb
Bacon
Meat



1
lb
Deli ham
Deli



1
pkg
Spaghetti
Grains & Pasta



1
pkg
Macaroni
Grains & Pasta



1
bag
Rice
Grains & Pasta



1
box
Rolled oats
Cereal



1
box
Breakfast cereal
Cereal



1
can
Diced tomatoes
Canned Goods



1
can
Tomato paste
Canned Goods



2
can
Chicken broth
Canned Goods



1
can
Tuna
Seafood



1
can
Black beans
Beans & Legumes



1
can
Chickpeas
Beans & Legumes



1
bag
Lentils
Beans & Legumes



5
lb
Flour
Baking & Sweets



4
lb
Sugar
Baking & Sweets



2
lb
Brown sugar
Baking & Sweets



1
can
Baking powder
Baking & Sweets



1
box
Baking soda
Baking & Sweets



1
bottle
Vanilla extract
Baking & Sweets



1
pkg
Chocolate chips
Baking & Sweets



1
jar
Honey
Baking & Sweets



1
bottle
Vegetable oil
Oils & Dressings



1
bottle
Olive oil
Oils & Dressings



1
bottle
Vinegar
Oils & Dressings



1
jar
Mayonnaise
Condiments



1
jar
Mustard
Condiments



1
bottle
Ketchup
Condiments



1
bottle
Soy sauce
Condiments



1
jar
Peanut butter
Nuts & Seeds



1
jar
Jam
Condiments



1
box
Salt
Spices



1
jar
Black pepper
Spices



1
jar
Ground cinnamon
Spices



1
jar
Dried oregano
Spices



1
bag
Frozen peas
Frozen Foods



1
bag
Frozen mixed vegetables
Frozen Foods



1
qt
Ice cream
Frozen Foods



1
box
Crackers
Snacks



1
bag
Popcorn
Snacks



1
roll
Paper towels
Household



1
pkg
Toilet paper
Household



1
box
Dish soap
Household



1
box
Aluminum foil
Household



1
box
Plastic wrap
Household



1
box
Trash bags
Household



1
bottle
Laundry detergent
Household

