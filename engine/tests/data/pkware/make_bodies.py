import struct, random
out = './'
def pstr(s, mx):
    b = s.encode('cp1252')[:mx]
    return bytes([len(b)]) + b + b'\0' * (mx - len(b))
def line(name, amount_bytes, measure, prep, link):
    return pstr(name, 42) + amount_bytes + pstr(measure, 12) + pstr(prep, 20) + b'\0'*5 + struct.pack('<h', link) + b'\0'
# 6-byte reals: 2.0 -> exponent 130, mantissa 0 ; 0.5 -> exponent 128
two = bytes([130, 0, 0, 0, 0, 0])
half = bytes([128, 0, 0, 0, 0, 0])
notes = 'Keeps for three days in a cool pantry.'
directions = ('Cream the butter and sugar until light. Beat in the eggs one at a time, '
              'then fold in the flour. Bake in a moderate oven for forty minutes. ') * 6
lines = [line('Butter', two, 'oz', 'softened', 12), line('Sugar', half, 'cup', '', 0),
         line('Eggs', two, '', 'beaten', 0), line('Flour', two, 'cups', 'sifted', 7)]
T = 191 + len(notes) + 1 + len(directions) + 1 + 91 * len(lines)
info = (struct.pack('<H', T) + pstr('Grandmother', 60) + struct.pack('<HH', 8, 70) + pstr('With tea', 60)
        + pstr('Madeira', 58) + bytes([3, 0]) + struct.pack('<H', len(lines)))
assert len(info) == 191
body = info + notes.encode() + b'\0' + directions.encode() + b'\0' + b''.join(lines)
assert len(body) == T
open(out + 'recipe_body.bin', 'wb').write(body)
text = ('Simmer the stock gently; never let it boil. ' * 40).encode()
open(out + 'text.bin', 'wb').write(text)
random.seed(1234)
binary = bytes(random.randrange(256) if i % 7 else i % 256 for i in range(3000))
open(out + 'binary.bin', 'wb').write(binary)
