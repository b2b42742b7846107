// A stand-in for the desktop host's SQL service ("plugin:sql|load",
// "|execute", "|select") backed by a real SQLite engine (sql.js), so that
// the offline store's statements run against SQLite itself. Numbered
// placeholders $1, $2, … are bound from `values` in order, as the host does.
import initSqlJs, { type Database } from "sql.js";

let engine: Awaited<ReturnType<typeof initSqlJs>> | null = null;

export interface SqlHost {
  db: Database;
  calls: { command: string; args: Record<string, unknown> }[];
  invoke: <T>(command: string, args: Record<string, unknown>) => Promise<T>;
  /** Makes every command fail while set. */
  broken: boolean;
  rows(query: string, values?: unknown[]): Record<string, unknown>[];
}

function bindings(values: unknown[]): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  values.forEach((value, index) => {
    out[`$${index + 1}`] = typeof value === "boolean" ? Number(value) : value === undefined ? null : value;
  });
  return out;
}

export async function createSqlHost(): Promise<SqlHost> {
  engine ??= await initSqlJs();
  const db = new engine.Database();
  const host: SqlHost = {
    db,
    calls: [],
    broken: false,
    rows(query, values = []) {
      const statement = db.prepare(query);
      if (values.length > 0) statement.bind(bindings(values));
      const out: Record<string, unknown>[] = [];
      while (statement.step()) out.push(statement.getAsObject());
      statement.free();
      return out;
    },
    async invoke<T>(command: string, args: Record<string, unknown>): Promise<T> {
      host.calls.push({ command, args });
      await Promise.resolve();
      if (host.broken) throw "database is locked";
      if (command === "plugin:sql|load") return args.db as T;
      const query = String(args.query);
      const values = (args.values as unknown[]) ?? [];
      const statement = db.prepare(query);
      try {
        const referenced = [...query.matchAll(/\$(\d+)/g)].length > 0;
        if (referenced) statement.bind(bindings(values));
        const rows: Record<string, unknown>[] = [];
        while (statement.step()) rows.push(statement.getAsObject());
        if (command === "plugin:sql|select") return rows as T;
        if (command === "plugin:sql|execute") return [db.getRowsModified(), 0] as T;
        throw `Command ${command} not found`;
      } catch (error) {
        throw error instanceof Error ? error.message : error;
      } finally {
        statement.free();
      }
    },
  };
  return host;
}
