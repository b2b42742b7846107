export const realisticDialogue = `
# Cómo escribir diálogos realistas: 12 técnicas para conversaciones naturales

Graba una conversación real, transcríbela y te llevarás una sorpresa: es casi ilegible. La gente se repite, deja frases a medias, dice «eh» y «o sea», se pisa al hablar y dedica minutos enteros a nada. El diálogo realista en la ficción no es una grabación. Es una ilusión de habla real, condensada y moldeada para que cada intercambio trabaje: que revele a los personajes, que cree tensión o que haga avanzar la historia.

Estas doce técnicas te ayudarán a escribir conversaciones que suenen naturales sobre el papel y que, aun así, se ganen su sitio en la escena.

## Primera parte: que suenen a personas

### 1. Corta la cháchara, conserva la textura

—Hola, ¿qué tal? —Bien, ¿y tú? —Bien. Tres réplicas y no ha pasado nada. Entra tarde en la conversación, cuando ya se han saludado, y sal pronto, antes de las despedidas. Si necesitas la textura de la cortesía, resúmela: *Repasaron el tiempo y el tráfico antes de que ella sacara el tema del dinero.*

### 2. Deja que se interrumpan y se escabullan

Las personas rara vez responden a la pregunta que se les hace. Desvían, cambian de tema, contestan a otra cosa o responden con otra pregunta. La evasiva es una de las herramientas más ricas que tienes, porque el lector se fija en lo que no se dice.

> —¿Has llamado a tu padre?
>
> —El coche vuelve a hacer ese ruido.

Dos líneas, y ya sabemos que hay un padre, un problema y un personaje que lo esquiva.

### 3. Dale a cada personaje una voz distinta

Un juez jubilado, una cocinera de diecinueve años y un contable nervioso no deberían sonar igual. La voz sale de:

- **El léxico:** formal o coloquial, técnico o llano, anticuado o actual.
- **La longitud de la frase:** las subordinadas cuidadosas del juez frente a los fragmentos de la cocinera.
- **Las muletillas:** una expresión que repiten, una palabra que pronuncian mal, una forma de cerrar las frases.
- **Lo que perciben:** el contable ve precios; la cocinera, ingredientes.

Haz la prueba de tapar los nombres: si no distingues quién habla, afila las voces.

### 4. Usa el dialecto y la jerga con mesura

Unas pocas palabras bien elegidas sugieren un acento o una región mejor que la transcripción fonética, que cansa al lector y cae con facilidad en la caricatura. Apuesta por la sintaxis y el vocabulario antes que por los apóstrofos. Un «¿a que no sabes?» o un «¿no ve?» bien colocados sitúan a un personaje sin tocar una sola letra.

La jerga envejece deprisa. Salvo que el libro transcurra en un año concreto, elige expresiones que se sigan entendiendo dentro de una década.

## Segunda parte: que el diálogo trabaje

### 5. Escribe subtexto, no texto

El diálogo más poderoso habla de algo distinto de lo que dicen las palabras. Dos hermanas que discuten por quién se queda la tetera de su madre están discutiendo, en realidad, a cuál de las dos quería más. Deja que el tema de la superficie cargue con el de fondo y confía en que el lector lo sienta.

**Pruébalo:** escribe una escena en la que dos personajes hablen de algo trivial mientras el asunto de verdad, una traición o una confesión, no se nombra nunca.

### 6. Que cada intercambio cambie algo

Al terminar una conversación, algo debe ser distinto: una información revelada, una relación desplazada, una decisión tomada, una amenaza lanzada. Si puedes borrar la escena sin que cambie nada en la historia, es una charla, no una escena.

Hazle tres preguntas a cada conversación:

1. **¿Qué quiere cada personaje de este intercambio?**
   - Incluso «que me dejen en paz» es un deseo.
2. **¿Quién lo consigue, y a qué precio?**
   - El equilibrio de poder entre ellos debe inclinarse, aunque sea un poco.
3. **¿Qué descubre el lector?**
   - Sobre la historia, los personajes o el mundo.

### 7. Evita el «como ya sabes, Roberto»

Cuando los personajes se cuentan cosas que ambos saben, el lector oye al autor explicando. *—Como ya sabes, papá nos dejó la empresa a los dos cuando murió hace tres años.* Nadie habla así. Haz que la información surja del conflicto: un personaje que discrepa sobre lo que quería decir el testamento, o alguien de fuera que de verdad necesita que se lo expliquen.

### 8. Que los parlamentos sean breves

Los monólogos largos son raros en la vida y casi siempre aburridos en la ficción. Rómpelos con interrupciones, reacciones y pequeños gestos. Si un personaje de verdad necesita hablar largo y tendido, una confesión o la explicación del villano, asegúrate de que el otro hace algo mientras tanto: resistirse, reaccionar, planear una huida.

## Tercera parte: sobre la página

### 9. Usa «dijo» y quítate de en medio

«Dijo» y «preguntó» son casi invisibles; el lector pasa por encima sin verlos. «Exclamó», «espetó», «replicó con desdén» llaman la atención sobre el autor. Si sientes la necesidad de un verbo vistoso, probablemente es la réplica la que necesita trabajo.

A menudo no hace falta acotación alguna. En un intercambio entre dos personas, el lector sigue varias réplicas sin ayuda siempre que las voces sean distintas. En una escena de tres o más hablantes, acota más de lo que te parezca necesario: el lector que pierde el hilo tiene que volver atrás, y es al volver atrás cuando se cierran los libros.

Los adverbios pegados al verbo merecen la misma desconfianza. «Dijo fríamente» suele indicar que la réplica no es lo bastante fría por sí sola.

### 10. Cambia acotaciones por gestos

Un gesto es una breve descripción de lo que hace un personaje, colocada junto a su réplica. Identifica a quien habla y añade movimiento y sentido.

> Priya dejó el cuchillo sobre la mesa con muchísimo cuidado.
>
> —Repite eso.

El cuidado con el cuchillo dice más de su enfado que cualquier «dijo enfadada». No abuses: un gesto en cada réplica convierte la conversación en una coreografía.

### 11. Puntúa bien

La puntuación del diálogo en español tiene sus propias reglas, y los errores sacan al lector de la historia.

- **La raya abre cada intervención:** —Llegaré tarde.
- **El inciso del narrador va entre rayas:** —Llegaré tarde —dijo ella—, no me esperes.
- **Sin raya de cierre al final de párrafo:** —Llegaré tarde —dijo ella.
- **Mayúscula tras el punto cuando el inciso no es un verbo de habla:** —Llegaré tarde. —Cogió las llaves.
- **Cada hablante, un párrafo nuevo:** siempre, aunque la réplica sea una sola palabra.

Usa la raya (—), no el guion corto, y no dejes espacio entre la raya y la palabra que la sigue.

### 12. Léelo en voz alta

La prueba más rápida de un diálogo es tu propia voz. Lee la escena en voz alta o, mejor aún, pídele a alguien que la lea contigo. Oirás las réplicas acartonadas, los trabalenguas y los discursos que no se acaban. Donde tropieces tú, tropezará el lector.

## Una escena antes y después

Esta es una versión plana de un intercambio entre una mujer y su hermano, que le pidió dinero y no puede devolverlo:

> —Hola, Daniel. ¿Qué tal estás?
>
> —Bien, Ruth. Oye, sé que te debo cinco mil euros y que este mes no te los puedo devolver.
>
> —Estoy muy enfadada, porque necesitaba ese dinero para el tejado.

Todo está dicho y nada se siente. Ahora el mismo momento con evasiva, subtexto y un gesto:

> Daniel ya tenía la tetera en la mano cuando ella entró.
>
> —Te he hecho un té. Como a ti te gusta.
>
> Ruth miró la taza y luego el techo, la mancha parda que se extendía sobre la ventana.
>
> —Anoche llovió.
>
> —Ya lo sé. —Le acercó la taza un par de centímetros—. Ya lo sé, Ruthie.

El dinero no aparece por ninguna parte, y es de lo único que hablan.

## Problemas habituales y cómo resolverlos

- **Todos suenan igual:** antes de revisar la escena, escribe un párrafo de cada personaje contando el mismo suceso con su voz.
- **Demasiados nombres al dirigirse a alguien:** la gente apenas dice el nombre de su interlocutor. Quita la mayoría.
- **Los personajes se ponen de acuerdo enseguida:** añade fricción. Hasta los aliados discrepan sobre el cómo.
- **La escena se arrastra:** corta las primeras y las últimas réplicas y mira qué pierdes. Casi nunca nada.
- **La trama se estanca:** comprueba si la conversación cambia algo. Si no, fúndela con otra escena o elimínala.

## Diálogo y punto de vista

Quién narra condiciona lo que una conversación puede mostrar.

- **Tercera persona cercana o primera persona:** los pensamientos del personaje del punto de vista pueden correr junto a las réplicas, de modo que la distancia entre lo que dice y lo que piensa se convierte en una herramienta. Úsala con moderación: un pensamiento detrás de cada réplica ralentiza la escena hasta detenerla.
- **Narrador distante u omnisciente:** sin acceso a los pensamientos, el subtexto tiene que vivir en las palabras, los silencios y los gestos. Aquí es donde los gestos se ganan el sueldo.
- **Estilo indirecto:** no todo intercambio necesita rayas. *Él le dijo que el coche no estaría listo hasta el jueves, y ella le dijo exactamente lo que pensaba de los jueves.* Resumir las partes rutinarias de una conversación deja espacio para las réplicas que importan.

## Ejercicios para afinar el oído

1. **Escucha con un cuaderno.**
   - En una cafetería o en un tren, anota un intercambio palabra por palabra y reescríbelo como ficción. Fíjate en lo que cortas.
2. **Escribe una escena solo con diálogo.**
   - Sin acotaciones, sin gestos, sin descripción. Si el lector no sabe quién habla, las voces aún no son lo bastante distintas.
3. **Traslada una escena a otros personajes.**
   - Pon las mismas réplicas en boca de dos personajes distintos y reescríbelas hasta que cada versión solo pueda decirla esa persona.
4. **Escribe una discusión sobre nada.**
   - Dos personas riñen por dónde aparcar. Deja que el lector descubra, sin que nadie se lo diga, por qué discuten de verdad.

## Voces coherentes a lo largo de toda la novela

En un libro largo, las voces se desvían. El secundario sarcástico se ablanda, la tía estirada empieza a tutear a todo el mundo, y nadie se da cuenta hasta que lo señala un lector beta. Guarda en la ficha de cada personaje unas notas breves sobre su voz: expresiones favoritas, palabras que nunca usa, cómo habla cuando se enfada. En Tovik puedes guardar esas notas en la página del personaje y mencionarlo con @ desde el capítulo que estás escribiendo, de modo que su ficha quede a un clic cuando una réplica suene rara.

> Un buen diálogo suena a gente hablando. Un gran diálogo suena a *esta* gente, y a nadie más, hablando de algo que le importa.

Escribe la conversación deprisa y revísala despacio. La ilusión de espontaneidad casi siempre es fruto de un segundo borrador.

---

*¿Te animas a dejar hablar a tus personajes? [Abre un capítulo en Tovik](/login) y empieza la conversación que tu historia estaba esperando.*
`;
