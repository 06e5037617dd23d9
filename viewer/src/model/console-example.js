// The session Try an example types into the console: a small undirected
// graph, with one record refused (the pair 1 0 is already on vertex 0's
// list as 0 1) and one with an end out of range (vertex 5 of 4), so that a
// newcomer sees the program's questions, its answers, the drawing growing
// and the story of each step. It stops waiting for the next edge, for the
// person to carry on.
export const EXAMPLE_LINES = [
  '4',        // vertices 0 to 3
  'n',        // undirected
  '0 1 5',
  '1 2 7',
  '2 0 3',
  '1 0 9',    // the pair again: refused
  '0 5 2',    // vertex 5 is out of range
  '2 3 4',
];
