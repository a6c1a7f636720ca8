#pragma once

// The hourglass for as long as the guard lives. While a modal screen is open the cursors of its
// openers are put aside (PausaCursor), so the user never works under an hourglass.
class CursorEspera {
public:
    CursorEspera();
    ~CursorEspera();
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
};

class PausaCursor {
public:
    PausaCursor();
    ~PausaCursor();
    PausaCursor(const PausaCursor&) = delete;
    PausaCursor& operator=(const PausaCursor&) = delete;

private:
    int m_apartados = 0;
};
