// Exits with 0 only if the linked HigherTotal returns exactly 1.
int HigherTotal();
int main() { return HigherTotal() == 1 ? 0 : 1; }
