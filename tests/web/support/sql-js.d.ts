// The few parts of sql.js (SQLite compiled to WebAssembly) that the tests'
// stand-in for the host's SQL service uses.
declare module "sql.js" {
  export interface Statement {
    bind(values: Record<string, unknown>): boolean;
    step(): boolean;
    getAsObject(): Record<string, unknown>;
    free(): void;
  }
  export interface Database {
    prepare(sql: string): Statement;
    exec(sql: string): unknown;
    getRowsModified(): number;
    close(): void;
  }
  export interface SqlJsStatic {
    Database: new () => Database;
  }
  export default function initSqlJs(config?: Record<string, unknown>): Promise<SqlJsStatic>;
}
