// Tables of the SQLite engine. Columns are plain TEXT/INTEGER: value types,
// defaults and JSON handling belong to the resource definitions in rest/,
// so that another engine needs only its own DDL. Children of a project
// cascade with it; stored object bytes are removed by the storage layer.
#include "db/schema.hpp"

namespace tovik::db {

namespace {
const char* const k_statements[] = {
    R"(CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS auth_users (
        id TEXT PRIMARY KEY,
        email TEXT NOT NULL UNIQUE,
        password_hash TEXT NOT NULL,
        user_metadata TEXT NOT NULL DEFAULT '{}',
        email_confirmed_at TEXT,
        confirmation_token_hash TEXT,
        last_sign_in_at TEXT,
        created_at TEXT NOT NULL,
        updated_at TEXT NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS auth_sessions (
        id TEXT PRIMARY KEY,
        user_id TEXT NOT NULL REFERENCES auth_users(id) ON DELETE CASCADE,
        created_at TEXT NOT NULL,
        refreshed_at TEXT NOT NULL))",
    R"(CREATE INDEX IF NOT EXISTS auth_sessions_user ON auth_sessions(user_id))",
    R"(CREATE TABLE IF NOT EXISTS auth_email_changes (
        user_id TEXT PRIMARY KEY REFERENCES auth_users(id) ON DELETE CASCADE,
        new_email TEXT NOT NULL,
        token_hash TEXT NOT NULL UNIQUE,
        created_at TEXT NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS auth_refresh_tokens (
        token_hash TEXT PRIMARY KEY,
        session_id TEXT NOT NULL REFERENCES auth_sessions(id) ON DELETE CASCADE,
        revoked_at INTEGER,
        created_at TEXT NOT NULL))",
    R"(CREATE INDEX IF NOT EXISTS auth_refresh_tokens_session ON auth_refresh_tokens(session_id))",
    R"(CREATE TABLE IF NOT EXISTS profiles (
        id TEXT PRIMARY KEY,
        name TEXT, language TEXT, experience_level TEXT, genre TEXT, project_name TEXT,
        avatar_url TEXT,
        storage_used INTEGER NOT NULL DEFAULT 0,
        storage_limit INTEGER,
        created_at TEXT NOT NULL,
        updated_at TEXT NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS projects (
        id TEXT PRIMARY KEY,
        user_id TEXT NOT NULL,
        title TEXT, description TEXT, genre TEXT, scratchpad TEXT, settings TEXT,
        is_public INTEGER NOT NULL DEFAULT 0,
        public_role TEXT,
        invite_token TEXT UNIQUE,
        invite_token_enabled INTEGER NOT NULL DEFAULT 0,
        invite_token_role TEXT,
        created_at TEXT NOT NULL,
        updated_at TEXT NOT NULL))",
    R"(CREATE INDEX IF NOT EXISTS projects_user ON projects(user_id))",
    R"(CREATE TABLE IF NOT EXISTS chapters (
        id TEXT PRIMARY KEY,
        project_id TEXT NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
        title TEXT, content TEXT,
        word_count INTEGER NOT NULL DEFAULT 0,
        order_index INTEGER NOT NULL DEFAULT 0,
        document_state TEXT,
        created_at TEXT NOT NULL,
        updated_at TEXT NOT NULL))",
    R"(CREATE INDEX IF NOT EXISTS chapters_project ON chapters(project_id, order_index))",
    R"(CREATE TABLE IF NOT EXISTS world_elements (
        id TEXT PRIMARY KEY,
        project_id TEXT NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
        type TEXT NOT NULL,
        name TEXT, description TEXT, attributes TEXT, document_state TEXT,
        created_at TEXT NOT NULL,
        updated_at TEXT NOT NULL))",
    R"(CREATE INDEX IF NOT EXISTS world_elements_project ON world_elements(project_id, updated_at))",
    R"(CREATE TABLE IF NOT EXISTS files (
        id TEXT PRIMARY KEY,
        user_id TEXT NOT NULL,
        project_id TEXT REFERENCES projects(id) ON DELETE CASCADE,
        file_name TEXT, file_path TEXT, file_size INTEGER, mime_type TEXT,
        created_at TEXT NOT NULL,
        updated_at TEXT NOT NULL))",
    R"(CREATE INDEX IF NOT EXISTS files_user ON files(user_id, created_at))",
    R"(CREATE INDEX IF NOT EXISTS files_project ON files(project_id))",
    R"(CREATE INDEX IF NOT EXISTS files_path ON files(file_path))",
    R"(CREATE TABLE IF NOT EXISTS project_members (
        id TEXT PRIMARY KEY,
        project_id TEXT NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
        user_id TEXT NOT NULL,
        role TEXT NOT NULL,
        created_at TEXT NOT NULL,
        updated_at TEXT NOT NULL,
        UNIQUE (project_id, user_id)))",
    R"(CREATE INDEX IF NOT EXISTS project_members_user ON project_members(user_id))",
    R"(CREATE TABLE IF NOT EXISTS project_invitations (
        id TEXT PRIMARY KEY,
        project_id TEXT NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
        inviter_id TEXT,
        email TEXT NOT NULL,
        role TEXT NOT NULL,
        status TEXT NOT NULL DEFAULT 'pending',
        created_at TEXT NOT NULL,
        updated_at TEXT NOT NULL))",
    R"(CREATE INDEX IF NOT EXISTS project_invitations_project ON project_invitations(project_id))",
    R"(CREATE INDEX IF NOT EXISTS project_invitations_email ON project_invitations(lower(email)))",
    R"(CREATE TABLE IF NOT EXISTS document_versions (
        id TEXT PRIMARY KEY,
        project_id TEXT NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
        entity_type TEXT NOT NULL,
        entity_id TEXT NOT NULL,
        entity_name TEXT,
        user_id TEXT,
        action TEXT NOT NULL,
        snapshot TEXT,
        created_at TEXT NOT NULL))",
    R"(CREATE INDEX IF NOT EXISTS document_versions_project ON document_versions(project_id, created_at))",
    R"(CREATE TABLE IF NOT EXISTS storage_objects (
        bucket TEXT NOT NULL,
        name TEXT NOT NULL,
        owner_id TEXT NOT NULL,
        blob_id TEXT NOT NULL,
        size INTEGER NOT NULL,
        mime_type TEXT,
        cache_control TEXT,
        created_at TEXT NOT NULL,
        updated_at TEXT NOT NULL,
        PRIMARY KEY (bucket, name)))",
    R"(CREATE INDEX IF NOT EXISTS storage_objects_owner ON storage_objects(owner_id))",
};
} // namespace

void migrate_sqlite(database& db) {
    db.transact(true, [](connection& c) {
        for (const char* sql : k_statements) c.execute(sql);
        if (c.query("SELECT version FROM schema_version").rows.empty())
            c.execute("INSERT INTO schema_version(version) VALUES (1)");
    });
}

} // namespace tovik::db
