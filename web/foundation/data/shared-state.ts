// A co-edited record keeps its text twice: as HTML (`content` of a chapter,
// `description` of a world element) and as the shared document's state in
// `document_state`, from which every editor that opens the record starts.
// A writer of the HTML other than the shared document itself (a version
// restore, a backup import, an offline save replayed) must clear that
// state. Left in place, the next editor to open the record would load it
// and write the older text back over the new one; cleared, editors start
// from the HTML, and editors still open notice and open the record again.

/** The column holding the shared document's state. */
export const SHARED_STATE_COLUMN = "document_state";

// The columns the pages read of the co-edited tables: every one but the
// shared state, which only the shared document reads (for itself, when it
// opens) and which runs to megabytes for a long text.
/** The columns of a chapter the pages read. */
export const CHAPTER_COLUMNS = "id, project_id, title, content, word_count, order_index, created_at, updated_at";
/** The columns of a world element the pages read. */
export const WORLD_ELEMENT_COLUMNS = "id, project_id, type, name, description, attributes, created_at, updated_at";

/** The columns whose text the shared document holds, per table. */
const SHARED_TEXT_COLUMNS: Record<string, readonly string[]> = {
  chapters: ["content"],
  world_elements: ["description"],
};

/**
 * `row` with the shared state cleared when it writes a co-edited text
 * column of `table` (the changes of other columns pass unchanged).
 */
export function withSharedStateCleared<T extends Record<string, unknown>>(table: string, row: T): T {
  const columns = SHARED_TEXT_COLUMNS[table];
  if (!columns || !columns.some((column) => column in row)) return row;
  return { ...row, [SHARED_STATE_COLUMN]: null };
}
