// Tables of the PostgreSQL engine: the same tables and columns as the
// SQLite schema (value types, defaults and JSON handling belong to the
// resource definitions in rest/), with text compared byte by byte (COLLATE
// "C") so that orders and ranges agree with SQLite's, whatever locale the
// database was made with, and flags as BIGINT 0/1 as on SQLite.
//
// The schema is versioned: each step below runs once, in order, in the
// transaction that records its number in schema_version, under the setup
// lock that instances starting together take in turn.
#include "db/postgres/postgres_database.hpp"
#include "db/schema.hpp"

#include <string>
#include <vector>

namespace tovik::db {

namespace {

// Version 1: accounts, project tables, the storage index and stored file
// bytes (storage/object_store.hpp), the write
// counter (see postgres_database.hpp), large realtime messages between
// instances (pubsub/) and the service's shared secrets.
const std::vector<const char*> k_version_1 = {
    R"(CREATE TABLE IF NOT EXISTS auth_users (
        id TEXT COLLATE "C" PRIMARY KEY,
        email TEXT COLLATE "C" NOT NULL UNIQUE,
        password_hash TEXT COLLATE "C" NOT NULL,
        user_metadata TEXT COLLATE "C" NOT NULL DEFAULT '{}',
        email_confirmed_at TEXT COLLATE "C",
        confirmation_token_hash TEXT COLLATE "C",
        last_sign_in_at TEXT COLLATE "C",
        created_at TEXT COLLATE "C" NOT NULL,
        updated_at TEXT COLLATE "C" NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS auth_sessions (
        id TEXT COLLATE "C" PRIMARY KEY,
        user_id TEXT COLLATE "C" NOT NULL REFERENCES auth_users(id) ON DELETE CASCADE,
        created_at TEXT COLLATE "C" NOT NULL,
        refreshed_at TEXT COLLATE "C" NOT NULL))",
    R"(CREATE INDEX IF NOT EXISTS auth_sessions_user ON auth_sessions(user_id))",
    R"(CREATE TABLE IF NOT EXISTS auth_email_changes (
        user_id TEXT COLLATE "C" PRIMARY KEY REFERENCES auth_users(id) ON DELETE CASCADE,
        new_email TEXT COLLATE "C" NOT NULL,
        token_hash TEXT COLLATE "C" NOT NULL UNIQUE,
        created_at TEXT COLLATE "C" NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS auth_refresh_tokens (
        token_hash TEXT COLLATE "C" PRIMARY KEY,
        session_id TEXT COLLATE "C" NOT NULL REFERENCES auth_sessions(id) ON DELETE CASCADE,
        revoked_at BIGINT,
        created_at TEXT COLLATE "C" NOT NULL))",
    R"(CREATE INDEX IF NOT EXISTS auth_refresh_tokens_session ON auth_refresh_tokens(session_id))",
    R"(CREATE TABLE IF NOT EXISTS profiles (
        id TEXT COLLATE "C" PRIMARY KEY,
        name TEXT COLLATE "C", language TEXT COLLATE "C", experience_level TEXT COLLATE "C", genre TEXT COLLATE "C", project_name TEXT COLLATE "C",
        avatar_url TEXT COLLATE "C",
        storage_used BIGINT NOT NULL DEFAULT 0,
        storage_limit BIGINT,
        created_at TEXT COLLATE "C" NOT NULL,
        updated_at TEXT COLLATE "C" NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS projects (
        id TEXT COLLATE "C" PRIMARY KEY,
        user_id TEXT COLLATE "C" NOT NULL,
        title TEXT COLLATE "C", description TEXT COLLATE "C", genre TEXT COLLATE "C", scratchpad TEXT COLLATE "C", settings TEXT COLLATE "C",
        is_public BIGINT NOT NULL DEFAULT 0,
        public_role TEXT COLLATE "C",
        invite_token TEXT COLLATE "C" UNIQUE,
        invite_token_enabled BIGINT NOT NULL DEFAULT 0,
        invite_token_role TEXT COLLATE "C",
        created_at TEXT COLLATE "C" NOT NULL,
        updated_at TEXT COLLATE "C" NOT NULL))",
    R"(CREATE INDEX IF NOT EXISTS projects_user ON projects(user_id))",
    R"(CREATE TABLE IF NOT EXISTS chapters (
        id TEXT COLLATE "C" PRIMARY KEY,
        project_id TEXT COLLATE "C" NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
        title TEXT COLLATE "C", content TEXT COLLATE "C",
        word_count BIGINT NOT NULL DEFAULT 0,
        order_index BIGINT NOT NULL DEFAULT 0,
        document_state TEXT COLLATE "C",
        created_at TEXT COLLATE "C" NOT NULL,
        updated_at TEXT COLLATE "C" NOT NULL))",
    R"(CREATE INDEX IF NOT EXISTS chapters_project ON chapters(project_id, order_index))",
    R"(CREATE TABLE IF NOT EXISTS world_elements (
        id TEXT COLLATE "C" PRIMARY KEY,
        project_id TEXT COLLATE "C" NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
        type TEXT COLLATE "C" NOT NULL,
        name TEXT COLLATE "C", description TEXT COLLATE "C", attributes TEXT COLLATE "C", document_state TEXT COLLATE "C",
        created_at TEXT COLLATE "C" NOT NULL,
        updated_at TEXT COLLATE "C" NOT NULL))",
    R"(CREATE INDEX IF NOT EXISTS world_elements_project ON world_elements(project_id, updated_at))",
    R"(CREATE TABLE IF NOT EXISTS files (
        id TEXT COLLATE "C" PRIMARY KEY,
        user_id TEXT COLLATE "C" NOT NULL,
        project_id TEXT COLLATE "C" REFERENCES projects(id) ON DELETE CASCADE,
        file_name TEXT COLLATE "C", file_path TEXT COLLATE "C", file_size BIGINT, mime_type TEXT COLLATE "C",
        created_at TEXT COLLATE "C" NOT NULL,
        updated_at TEXT COLLATE "C" NOT NULL))",
    R"(CREATE INDEX IF NOT EXISTS files_user ON files(user_id, created_at))",
    R"(CREATE INDEX IF NOT EXISTS files_project ON files(project_id))",
    R"(CREATE INDEX IF NOT EXISTS files_path ON files(file_path))",
    R"(CREATE TABLE IF NOT EXISTS project_members (
        id TEXT COLLATE "C" PRIMARY KEY,
        project_id TEXT COLLATE "C" NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
        user_id TEXT COLLATE "C" NOT NULL,
        role TEXT COLLATE "C" NOT NULL,
        created_at TEXT COLLATE "C" NOT NULL,
        updated_at TEXT COLLATE "C" NOT NULL,
        UNIQUE (project_id, user_id)))",
    R"(CREATE INDEX IF NOT EXISTS project_members_user ON project_members(user_id))",
    R"(CREATE TABLE IF NOT EXISTS project_invitations (
        id TEXT COLLATE "C" PRIMARY KEY,
        project_id TEXT COLLATE "C" NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
        inviter_id TEXT COLLATE "C",
        email TEXT COLLATE "C" NOT NULL,
        role TEXT COLLATE "C" NOT NULL,
        status TEXT COLLATE "C" NOT NULL DEFAULT 'pending',
        created_at TEXT COLLATE "C" NOT NULL,
        updated_at TEXT COLLATE "C" NOT NULL))",
    R"(CREATE INDEX IF NOT EXISTS project_invitations_project ON project_invitations(project_id))",
    R"(CREATE INDEX IF NOT EXISTS project_invitations_email ON project_invitations(lower(email)))",
    R"(CREATE TABLE IF NOT EXISTS document_versions (
        id TEXT COLLATE "C" PRIMARY KEY,
        project_id TEXT COLLATE "C" NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
        entity_type TEXT COLLATE "C" NOT NULL,
        entity_id TEXT COLLATE "C" NOT NULL,
        entity_name TEXT COLLATE "C",
        user_id TEXT COLLATE "C",
        action TEXT COLLATE "C" NOT NULL,
        snapshot TEXT COLLATE "C",
        created_at TEXT COLLATE "C" NOT NULL))",
    R"(CREATE INDEX IF NOT EXISTS document_versions_project ON document_versions(project_id, created_at))",
    R"(CREATE TABLE IF NOT EXISTS storage_objects (
        bucket TEXT COLLATE "C" NOT NULL,
        name TEXT COLLATE "C" NOT NULL,
        owner_id TEXT COLLATE "C" NOT NULL,
        blob_id TEXT COLLATE "C" NOT NULL,
        size BIGINT NOT NULL,
        mime_type TEXT COLLATE "C",
        cache_control TEXT COLLATE "C",
        created_at TEXT COLLATE "C" NOT NULL,
        updated_at TEXT COLLATE "C" NOT NULL,
        PRIMARY KEY (bucket, name)))",
    R"(CREATE INDEX IF NOT EXISTS storage_objects_owner ON storage_objects(owner_id))",
    R"(CREATE TABLE IF NOT EXISTS storage_blobs (
        id TEXT COLLATE "C" PRIMARY KEY,
        size BIGINT NOT NULL,
        created_at TIMESTAMPTZ NOT NULL DEFAULT now()))",
    R"(CREATE TABLE IF NOT EXISTS storage_blob_chunks (
        blob_id TEXT COLLATE "C" NOT NULL REFERENCES storage_blobs(id) ON DELETE CASCADE,
        seq BIGINT NOT NULL,
        data BYTEA NOT NULL,
        PRIMARY KEY (blob_id, seq)))",
    // Stored files are mostly pictures, compressed already.
    R"(ALTER TABLE storage_blob_chunks ALTER COLUMN data SET STORAGE EXTERNAL)",
    R"(CREATE TABLE IF NOT EXISTS tovik_write_generation (
        id BIGINT PRIMARY KEY CHECK (id = 1),
        value BIGINT NOT NULL))",
    R"(INSERT INTO tovik_write_generation (id, value) VALUES (1, 0) ON CONFLICT (id) DO NOTHING)",
    R"(CREATE TABLE IF NOT EXISTS realtime_spill (
        id BIGSERIAL PRIMARY KEY,
        body TEXT NOT NULL,
        created_at TIMESTAMPTZ NOT NULL DEFAULT now()))",
    R"(CREATE TABLE IF NOT EXISTS service_secrets (
        name TEXT COLLATE "C" PRIMARY KEY,
        value TEXT COLLATE "C" NOT NULL))",
};

// Version 2: credential attempts per client address, shared by every
// instance (http/attempt_limit.hpp). Seconds of the server's clock.
const std::vector<const char*> k_version_2 = {
    R"(CREATE TABLE IF NOT EXISTS auth_attempts (
        address TEXT COLLATE "C" PRIMARY KEY,
        tokens DOUBLE PRECISION NOT NULL,
        updated_at DOUBLE PRECISION NOT NULL))",
};

const std::vector<const std::vector<const char*>*> k_steps = {&k_version_1, &k_version_2};

} // namespace

int postgres_schema_version() { return static_cast<int>(k_steps.size()); }

void migrate_postgres(postgres_database& db) {
    db.setup([](connection& c) {
        c.execute("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)");
        auto found = c.query("SELECT version FROM schema_version");
        std::int64_t version = 0;
        if (found.rows.empty()) c.execute("INSERT INTO schema_version (version) VALUES (0)");
        else version = std::get<std::int64_t>(found.rows[0][0]);
        if (version > postgres_schema_version())
            throw std::runtime_error("the database was made by a newer version of tovik-backend (schema " +
                                     std::to_string(version) + ")");
        for (auto step = static_cast<std::size_t>(version); step < k_steps.size(); ++step) {
            for (const char* sql : *k_steps[step]) c.execute(sql);
            c.execute("UPDATE schema_version SET version = " + std::to_string(step + 1));
        }
    });
}

} // namespace tovik::db
