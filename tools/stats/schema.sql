-- The shared level statistics: how often each level was won, ended with no moves left and
-- restarted, added up over every player. Apply it with tools/stats/apply-schema as a role that may
-- create roles (the database's owner or a superuser); applying it again changes nothing.
--
-- Roles:
--   veldane_game          what the game logs in as: it may only call veldane_stats.increment.
--   veldane_stats_reader  for people and `veldane stats --server`: it may only read the counters.
-- The tables belong to the role that applies this file; the function runs with its rights.

\set ON_ERROR_STOP on

DO $$
BEGIN
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'veldane_game') THEN
        CREATE ROLE veldane_game LOGIN;
    END IF;
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'veldane_stats_reader') THEN
        CREATE ROLE veldane_stats_reader LOGIN;
    END IF;
END
$$;

CREATE SCHEMA IF NOT EXISTS veldane_stats;

CREATE TABLE IF NOT EXISTS veldane_stats.counters (
    level integer NOT NULL CHECK (level > 0),
    kind text NOT NULL CHECK (kind IN ('Clear', 'Fail', 'Replay')),
    count bigint NOT NULL CHECK (count >= 0),
    PRIMARY KEY (level, kind)
);

-- Every increment carries an id made on the player's machine; recording it in the same
-- transaction as the +1 makes a resend (after a lost reply or a killed game) count nothing.
CREATE TABLE IF NOT EXISTS veldane_stats.applied (
    id text PRIMARY KEY CHECK (id ~ '^[0-9a-f]{32}$'),
    applied_at timestamptz NOT NULL DEFAULT now()
);

CREATE OR REPLACE FUNCTION veldane_stats.increment(p_id text, p_level integer, p_kind text)
RETURNS boolean
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = veldane_stats, pg_temp
AS $$
BEGIN
    INSERT INTO applied (id) VALUES (p_id) ON CONFLICT (id) DO NOTHING;
    IF NOT FOUND THEN
        RETURN false;  -- already counted
    END IF;
    INSERT INTO counters (level, kind, count) VALUES (p_level, p_kind, 1)
        ON CONFLICT (level, kind) DO UPDATE SET count = counters.count + 1;
    RETURN true;
END
$$;

-- Nothing for anybody by default (a new function may be run by everyone, a new database
-- entered and used for temporary tables by everyone), then exactly what each role needs.
REVOKE ALL ON SCHEMA veldane_stats FROM PUBLIC;
REVOKE ALL ON ALL TABLES IN SCHEMA veldane_stats FROM PUBLIC, veldane_game, veldane_stats_reader;
REVOKE ALL ON FUNCTION veldane_stats.increment(text, integer, text) FROM PUBLIC;
DO $$
BEGIN
    EXECUTE format('REVOKE ALL ON DATABASE %I FROM PUBLIC', current_database());
    EXECUTE format('GRANT CONNECT ON DATABASE %I TO veldane_game, veldane_stats_reader', current_database());
END
$$;
REVOKE ALL ON SCHEMA public FROM veldane_game, veldane_stats_reader;

GRANT USAGE ON SCHEMA veldane_stats TO veldane_game, veldane_stats_reader;
GRANT EXECUTE ON FUNCTION veldane_stats.increment(text, integer, text) TO veldane_game;
GRANT SELECT ON veldane_stats.counters TO veldane_stats_reader;
