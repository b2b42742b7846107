import { ModuleFrame } from "@/web/workspace";

export default function CharactersPage() {
  return <ModuleFrame module="characters" />;
}
